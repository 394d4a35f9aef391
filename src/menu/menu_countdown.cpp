/*
 * Shows a countdown line below a drawn menu and waits for input one second at a time. CountDown
 * sizes the line from its text at the starting count. PlaceLine saves the cells under it, ShowLine
 * repaints it each second and widens the view focus to cover it, and RemoveLine puts back the
 * saved cells and the menu's own focus.
 */
#include "menu/menu_countdown.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "input/input.h"
#include "menu/menu_drawing.h"
#include "pc/machine.h"
#include "screen/boxes.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace taviron {
namespace {

constexpr std::uint64_t kSecond = 1000;  // milliseconds

// Where the line stands (1-based screen cells) and what it covers.
struct CountdownLine {
  int left = 1;
  int right = 1;
  int row = 1;
  std::vector<std::uint8_t> covered;
};

std::string_view TrimmedBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

CellRect Union(const CellRect& a, const CellRect& b) {
  return {.left = std::min(a.left, b.left),
          .top = std::min(a.top, b.top),
          .right = std::max(a.right, b.right),
          .bottom = std::max(a.bottom, b.bottom)};
}

// The line centred under the menu's area as far as the screen allows, as
// wide as its text for the first second; the cells under it saved.
CountdownLine PlaceLine(const MenuRun& run, int width) {
  CountdownLine line;
  const int centre = (run.AreaLeftCol + run.RightCol) / 2;
  // Centres the line under the menu but keeps it on the screen; e.g. a centre of 40 and a width of
  // 20 give left 31 and right 50.
  line.left = std::clamp(centre - (width - 1) / 2, 1, kScreenColumns + 1 - width);
  line.right = line.left + width - 1;
  // A menu whose shadow reaches the bottom puts the line on the last text row.
  line.row = std::min<int>(RowBelowShadow(run), TextRowCount());
  line.covered.resize(RectBytes(line.left, line.row, line.right, line.row));
  SaveRect(line.left, line.row, line.right, line.row, line.covered);
  return line;
}

void ShowLine(const MenuRun& run, const CountdownLine& line, int seconds) {
  ScreenText text = CountdownText(run, seconds);
  while (static_cast<int>(text.size()) < line.right - line.left + 1) text += ' ';
  PutColoured(line.left, line.row, run.Menu.HighlightFg, run.Menu.NormalBg, text);
  ViewFocus focus = FocusOn(run, run.HighlightLine);
  // The line's 1-based cells as the 0-based rectangle the view focus uses.
  const CellRect cells = {line.left - 1, line.row - 1, line.right - 1, line.row - 1};
  // The surroundings take in the line only when they reach as low as the area does.
  if (focus.surroundings.bottom == focus.area.bottom) {
    focus.surroundings = Union(focus.surroundings, cells);
  }
  focus.area = Union(focus.area, cells);
  SetViewFocus(focus);
}

void RemoveLine(const MenuRun& run, const CountdownLine& line) {
  RestoreRect(line.left, line.row, line.right, line.row, line.covered);
  SetViewFocus(FocusOn(run, run.HighlightLine));
}

}  // namespace

ScreenText CountdownText(const MenuRun& run, int seconds) {
  const std::string ending = " chosen in " + IntegerText(seconds).Str() + " s ";
  const ScreenText& topic = run.Menu.Topics[static_cast<std::size_t>(run.HighlightLine - 1)];
  std::string_view entry = TrimmedBlanks(topic.View());
  // Cut so that the leading blank, the entry and the ending fit in kScreenColumns.
  entry = entry.substr(0, kScreenColumns - 1 - ending.size());
  return ScreenText(" " + std::string(entry) + ending);
}

std::uint8_t CountDown(const MenuRun& run, int seconds) {
  const CountdownLine line = PlaceLine(run, static_cast<int>(CountdownText(run, seconds).size()));
  std::uint64_t deadline = MachineNow() + kSecond;
  // Each deadline is one second after the last, counted from the start, so time spent painting
  // does not stretch the count.
  for (int left = seconds; left > 0; --left, deadline += kSecond) {
    ShowLine(run, line, left);
    const std::uint8_t key = NextKeyBefore(deadline);
    if (key != 0) {
      RemoveLine(run, line);
      return key;
    }
  }
  RemoveLine(run, line);
  return KeyEnter;
}

}  // namespace taviron
