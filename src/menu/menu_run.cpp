#include "menu/menu_run.h"

#include "console/display.h"
#include "input/input.h"
#include "menu/menu_countdown.h"
#include "menu/menu_drawing.h"
#include "pc/machine.h"
#include "screen/windows.h"

namespace taviron {
namespace {

constexpr std::int16_t kMenuMouseSlack = 2;

std::uint8_t LineKindOf(const MenuRun& run, int n) {
  return run.LineKind[static_cast<std::size_t>(n - 1)];
}

int TopicOf(const MenuRun& run, int n) { return run.TopicNumber[static_cast<std::size_t>(n - 1)]; }

// The wrap rules, applied to a highlight that has just been stepped.
int Wrapped(int h, int columns, int lines) {
  if (h < 1) {
    h += (lines / columns) * columns - 1;
    if (h + columns <= lines) h += columns;
  } else if (h > lines) {
    h = h % columns + 1;
  }
  if (h < 1) return lines;
  if (h > lines) return 1;
  return h;
}

void JumpTo(MenuRun& run, int line) {
  DrawPick(run, run.HighlightLine, false);
  run.HighlightLine = static_cast<std::int16_t>(line);
  DrawHighlight(run);
}

// A direct choice of topic t: true (the loop ends) when t is a pick on screen.
bool ChooseTopic(MenuRun& run, int t) {
  if (!IsPickTopic(run, t)) return false;
  int line = 1;
  while (TopicOf(run, line) != t) ++line;
  JumpTo(run, line);
  return true;
}

bool Escape(MenuRun& run) {
  if (run.Menu.AllowEsc != 0) {
    MenuEngine().MenuEscaped = true;
    return true;
  }
  JumpTo(run, run.LineCount);
  return false;
}

// Moves the highlight when the key is a movement key; false for any other key.
bool MoveByKey(MenuRun& run, std::uint8_t key) {
  const int columns = run.Menu.PicksPerLine, lines = run.LineCount, h = run.HighlightLine;
  switch (key) {
    case KeyDown:
      MoveHighlight(run, columns);
      break;
    case KeyMouseDown:
      if (h + columns <= lines) MoveHighlight(run, columns);
      break;
    case KeyUp:
      MoveHighlight(run, -columns);
      break;
    case KeyMouseUp:
      if (h - columns > 0) MoveHighlight(run, -columns);
      break;
    case KeyLeft:
      MoveHighlight(run, -1);
      break;
    case KeyMouseLeft:
      if (h - 1 > 0 && h % columns != 1) MoveHighlight(run, -1);
      break;
    case KeySpace:
    case KeyRight:
      MoveHighlight(run, 1);
      break;
    case KeyMouseRight:
      if (h + 1 <= lines && h % columns != 0) MoveHighlight(run, 1);
      break;
    case KeyHome:
      JumpTo(run, 1);
      break;
    case KeyEnd:
      JumpTo(run, lines);
      break;
    default:
      return false;
  }
  return true;
}

// The display line of the pick whose cells (its marker's included) hold the
// 1-based screen cell; 0 for none.
int PickLineAt(const MenuRun& run, PointerCell cell) {
  for (int n = 1; n <= run.LineCount; ++n) {
    if (LineKindOf(run, n) != kPickLine) continue;
    const PickPlace place = PlaceOfPick(run, n);
    if (cell.row == place.row && cell.column >= place.column - 1 &&
        cell.column < place.column + run.PickWidth) {
      return n;
    }
  }
  return 0;
}

// With a pointer where the user points: a move over a pick highlights it, a
// left click on a pick chooses it and elsewhere does nothing. True when the
// loop ends with a choice; handled tells whether the key was one of these.
bool ActOnPointer(MenuRun& run, std::uint8_t key, bool& handled) {
  handled = Input().PointsAtCells && (key == KeyPointerMoved || key == KeyLeftButton);
  if (!handled) return false;
  const int line = PickLineAt(run, Pointer());
  if (line != 0 && line != run.HighlightLine) JumpTo(run, line);
  return key == KeyLeftButton && line != 0;
}

// Acts on one key code; true when the loop ends with a choice or an escape.
bool ActOnKey(MenuRun& run, std::uint8_t key) {
  bool pointer_key = false;
  const bool chosen = ActOnPointer(run, key, pointer_key);
  if (pointer_key) return chosen;
  if (MoveByKey(run, key)) return false;
  switch (key) {
    case KeyEnter:
    case KeyLeftButton:
      return true;
    case KeyEsc:
    case KeyAltX:
    case KeyRightButton:
      return Escape(run);
    default: {
      const int t = DirectTopic(run.Prefixes, key, run.LineCount);
      return t != 0 && ChooseTopic(run, t);
    }
  }
}

std::uint8_t UpperCaseKey(std::uint8_t key) {
  return key >= 'a' && key <= 'z' ? static_cast<std::uint8_t>(key - 'a' + 'A') : key;
}

}  // namespace

bool IsPickTopic(const MenuRun& run, int t) {
  for (int n = 1; n <= run.LineCount; ++n) {
    if (TopicOf(run, n) == t) return LineKindOf(run, n) == kPickLine;
  }
  return false;
}

void MoveHighlight(MenuRun& run, int step) {
  const int columns = run.Menu.PicksPerLine, lines = run.LineCount;
  DrawPick(run, run.HighlightLine, false);
  int h = Wrapped(run.HighlightLine + step, columns, lines);
  if (LineKindOf(run, h) == kSpacerLine) h = Wrapped(h + step, columns, lines);
  run.HighlightLine = static_cast<std::int16_t>(h);
  DrawHighlight(run);
}

void MenuKeyLoop(MenuRun& run) {
  const int seconds = MenuEngine().CountdownSeconds;
  std::uint8_t key = seconds > 0 ? CountDown(run, seconds) : NextKey();
  while (!ActOnKey(run, UpperCaseKey(key))) key = NextKey();
  run.Choice = static_cast<std::int16_t>(TopicOf(run, run.HighlightLine));
}

void RunMenu(MenuDefinition menu, std::int16_t& choice) {
  MenuEngineState& engine = MenuEngine();
  MenuRun run;
  run.Menu = menu;
  engine.MenuEscaped = false;
  ClassifyTopics(run);
  if (run.PickCount <= engine.AutoSelectLimit) {
    choice = 1;
  } else {
    if (!engine.PopUp) DrawBackdrop();
    LayoutMenu(run);
    run.Choice = choice;
    DrawMenu(run);
    Input().MouseSlack = kMenuMouseSlack;
    MenuKeyLoop(run);
    ClearViewFocus();
    if (engine.PopUp) CloseWindow();
    choice = run.Choice;
  }
  engine.AutoSelectLimit = -1;
}

}  // namespace taviron
