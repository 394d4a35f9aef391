/*
 * Drives the menu engine's run loop with scripted keys, mouse moves and clicks, then checks the
 * chosen topic, the escape flag and what is left on the screen. Each test hands its inputs to the
 * memory host first and then calls RunMenu, which reads them in order as it waits. SetUp starts a
 * machine with a mouse, so the move and click actions reach the engine. RunCases turns a table of
 * cases into fresh records. After each run it checks that exactly one highlight marker stands in
 * front of the chosen topic's line.
 */
#include "menu/menu_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../run_screen.h"
#include "input/input.h"
#include "menu/menu_drawing.h"
#include "menu_test_support.h"
#include "pc/dos.h"
#include "pc/pc_keys.h"
#include "pc/text_console.h"
#include "screen/boxes.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace taviron {
namespace {

// Both mouse flags are set so the run finds a mouse; the slack test's second pass uses the default
// config instead.
const MachineConfig kMouseMachine{.mouse_vector_set = true, .mouse_driver_answers = true};

// One scripted input: a key, a mouse movement in cells or a click.
struct Action {
  // The kind picks which fields Script reads: key for a key, dx and dy in cells for a move,
  // buttons for a click; the rest stay zero.
  enum class Kind { kKey, kMove, kClick } kind;
  KeyStroke key{};
  int dx = 0, dy = 0;
  // A button mask: the click actions below use 1 for the left button and 2 for the right.
  std::uint8_t buttons = 0;
};

// Aggregate initialisation fills only kind and key, so a key action carries no move and no
// buttons.
Action Key(KeyStroke key) { return {Action::Kind::kKey, key}; }
// Casting to an unsigned byte first keeps characters above 127 from becoming negative codes.
Action Char(char c) { return Key(CharacterKey(static_cast<std::uint8_t>(c))); }
const Action kDown = Key(kDownStroke), kUp = Key(kUpStroke), kLeft = Key(kLeftStroke),
             kRight = Key(kRightStroke), kHome = Key(kHomeStroke), kEnd = Key(kEndStroke),
             kEnter = Key(kEnterStroke), kEsc = Key(kEscStroke), kAltX = Key(kAltXStroke),
             kSpace = Key(kSpaceStroke);
// Function key n; under prefix mode 3 it chooses a topic directly, as F(3) does below.
Action F(int n) { return Key(FunctionKey(n)); }
// Moves past each threshold from rest, with the menu's slack of 2.
const Action kMouseUp{Action::Kind::kMove, {}, 0, -1}, kMouseDown{Action::Kind::kMove, {}, 0, 3},
    kMouseLeft{Action::Kind::kMove, {}, -2, 0}, kMouseRight{Action::Kind::kMove, {}, 4, 0};
// Clicks carry no movement; Script hands only the button mask to the host.
const Action kLeftClick{Action::Kind::kClick, {}, 0, 0, 1};
const Action kRightClick{Action::Kind::kClick, {}, 0, 0, 2};

// One table row of RunCases: the record's topics, picks per line and prefix mode, the topic the
// highlight starts on, the inputs, and the topic the run must end with.
struct LoopCase {
  std::vector<std::string> topics;
  int picks_per_line, prefix_mode, start;
  std::vector<Action> inputs;
  int choice;
};

class MenuRunTest : public MenuTest {
 protected:
  // Replaces MenuTest's plain start so every test here begins on the mouse machine; tests that
  // need another machine call Start again.
  void SetUp() override { Start(kMouseMachine); }

  // Only hands the inputs to the host; the engine meets them in this order once RunMenu starts
  // reading.
  void Script(const std::vector<Action>& inputs) {
    for (const Action& input : inputs) {
      switch (input.kind) {
        case Action::Kind::kKey:
          host_.Press(input.key);
          break;
        case Action::Kind::kMove:
          host_.MoveMouseCells(input.dx, input.dy);
          break;
        case Action::Kind::kClick:
          host_.Click(input.buttons);
          break;
      }
    }
  }

  // Runs the menu from the start topic through the inputs; the chosen topic.
  int Run(const MenuDefinition& menu, int start, const std::vector<Action>& inputs) {
    Script(inputs);
    // RunMenu takes the start topic in choice and leaves the chosen one there, in the 16-bit type
    // it takes by reference.
    std::int16_t choice = static_cast<std::int16_t>(start);
    RunMenu(menu, choice);
    return choice;
  }

  // Each case runs its menu through its inputs and must end with its choice.
  void RunCases(const std::vector<LoopCase>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const LoopCase& c = cases[i];
      // The index names the failing row, since rows carry no names.
      SCOPED_TRACE(testing::Message() << "case " << i);
      // Each row gets a fresh record from the defaults, while the machine and its screen carry
      // over from row to row.
      MenuDefinition menu = MenuOf(c.topics);
      menu.PicksPerLine = static_cast<std::uint8_t>(c.picks_per_line);
      menu.PrefixMode = static_cast<std::uint8_t>(c.prefix_mode);
      EXPECT_EQ(Run(menu, c.start, c.inputs), c.choice);
      EXPECT_FALSE(MenuEngine().MenuEscaped);
      // The menu is still on the screen after the run, so the marker check reads what the run drew
      // last.
      ExpectOneMarkerAt(menu, c.choice);
    }
  }

  // The screen shows one marker, in front of the line of the topic.
  static void ExpectOneMarkerAt(const MenuDefinition& menu, int topic) {
    // Lays the same record out again, which gives the positions RunMenu drew at on this machine.
    const MenuRun run = LaidOut(menu);
    int line = 1;
    // Finds the display line that shows the topic; the search stops at LineCount, so a topic with
    // no line of its own lands on the last line.
    while (line < run.LineCount && run.TopicNumber[static_cast<std::size_t>(line - 1)] != topic) {
      ++line;
    }
    const PickPlace place = PlaceOfPick(run, line);
    EXPECT_EQ(ScreenChar(place.column - 1, place.row), kHighlightMarker);
    // The first and the last marker on the whole screen coincide, so no stale marker remains
    // elsewhere.
    EXPECT_EQ(ScreenPicture().find(static_cast<char>(kHighlightMarker)),
              ScreenPicture().rfind(static_cast<char>(kHighlightMarker)));
  }
};

// Keys wrap around the ends: from 3 of five, End gives 5 and a further Down wraps to 1, while Home
// then Up wraps to 5. With one pick per row, Space and Right step forward as Down does and Left
// steps back as Up does, so 3, Space, Right ends on 5. Empty topics are skipped, and a left click
// takes the topic already highlighted.
TEST_F(MenuRunTest, NavigationWithOnePickPerRow) {
  const auto five = NumberedTopics(5);
  const std::vector<std::string> spacer_second{"a", "", "c", "d"};
  const std::vector<std::string> spacer_first{"", "b", "c"};
  RunCases({
      {five, 1, 3, 3, {kDown, kEnter}, 4},
      {five, 1, 3, 3, {kEnd, kEnter}, 5},
      {five, 1, 3, 3, {kEnd, kDown, kEnter}, 1},
      {five, 1, 3, 3, {kHome, kUp, kEnter}, 5},
      {five, 1, 3, 3, {kHome, kEnter}, 1},
      {five, 1, 3, 3, {kSpace, kRight, kEnter}, 5},
      {five, 1, 3, 3, {kLeft, kEnter}, 2},
      {five, 1, 3, 1, {kLeft, kEnter}, 5},
      {spacer_second, 1, 3, 1, {kDown, kEnter}, 3},
      {spacer_second, 1, 3, 3, {kUp, kEnter}, 1},
      {spacer_first, 1, 3, 2, {kUp, kEnter}, 3},
      {spacer_first, 1, 3, 3, {kDown, kEnter}, 2},
      {spacer_first, 1, 3, 2, {kHome, kEnter}, 1},
      {{"a", "", "", "d"}, 1, 3, 3, {kEnter}, 1},  // dropped start topic
      {five, 1, 3, 2, {kLeftClick}, 2},
  });
}

// Up and Down step by the picks per row and wrap around the line count. From 2 of eight at three
// per row, Up gives 2 − 3 = −1, which wraps to 7, and Down from 7 gives 10, which wraps to 2.
TEST_F(MenuRunTest, NavigationWithSeveralPicksPerRow) {
  const auto eight = NumberedTopics(8);
  const auto two = NumberedTopics(2);
  RunCases({
      {eight, 3, 3, 2, {kUp, kEnter}, 7},
      {eight, 3, 3, 1, {kLeft, kEnter}, 8},
      {eight, 3, 3, 7, {kDown, kEnter}, 2},
      {eight, 3, 3, 8, {kRight, kEnter}, 1},
      {eight, 3, 3, 5, {kUp, kRight, kDown, kEnter}, 6},
      {eight, 3, 3, 2, {kHome, kEnd, kEnter}, 8},
      // Fewer lines than picks per row: the highlight stays on the lines.
      {two, 3, 3, 1, {kUp, kEnter}, 2},
      {two, 3, 3, 2, {kDown, kEnter}, 1},
      {two, 3, 3, 1, {kDown, kEnter}, 2},
      {two, 3, 3, 1, {kLeft, kEnter}, 2},
      {two, 3, 3, 2, {kRight, kEnter}, 1},
  });
}

// Mouse moves never wrap, unlike the keys. Vertically a move steps one row, as from 2 to 5 at
// three per row, and stays put where no row lies beyond, as from 7. Sideways it steps within the
// row and stops at the row's ends, as from 4, 6 or 8.
TEST_F(MenuRunTest, MouseMovesStopAtTheEdges) {
  const auto five = NumberedTopics(5);
  const auto eight = NumberedTopics(8);
  RunCases({
      {five, 1, 3, 3, {kMouseDown, kEnter}, 4},
      {five, 1, 3, 5, {kMouseDown, kEnter}, 5},
      {five, 1, 3, 3, {kMouseUp, kEnter}, 2},
      {five, 1, 3, 1, {kMouseUp, kEnter}, 1},
      {five, 1, 3, 3, {kMouseLeft, kEnter}, 2},
      {five, 1, 3, 1, {kMouseLeft, kEnter}, 1},
      {five, 1, 3, 3, {kMouseRight, kEnter}, 3},
      {eight, 3, 3, 2, {kMouseDown, kEnter}, 5},
      {eight, 3, 3, 7, {kMouseDown, kEnter}, 7},
      {eight, 3, 3, 2, {kMouseUp, kEnter}, 2},
      {eight, 3, 3, 5, {kMouseUp, kEnter}, 2},
      {eight, 3, 3, 5, {kMouseLeft, kEnter}, 4},
      {eight, 3, 3, 4, {kMouseLeft, kEnter}, 4},
      {eight, 3, 3, 5, {kMouseRight, kEnter}, 6},
      {eight, 3, 3, 6, {kMouseRight, kEnter}, 6},
      {eight, 3, 3, 8, {kMouseRight, kEnter}, 8},
  });
}

// A key that chooses a topic ends the run at once, with no Enter. Keys that choose nothing leave
// the highlight where it was, so the closing Enter returns the start topic. Mode 3 takes function
// keys and digits, mode 2 takes letters in either case, mode 1 takes digits and mode 0 takes none.
TEST_F(MenuRunTest, DirectChoiceByPrefixMode) {
  const auto four = NumberedTopics(4);
  const std::vector<std::string> gap{"a", "", "", "", "e"};
  RunCases({
      {four, 1, 3, 1, {F(3)}, 3},
      {four, 1, 3, 1, {Char('3')}, 3},
      {four, 1, 3, 2, {F(5), Char('5'), Char('0'), Char('c'), kEnter}, 2},
      {four, 1, 2, 1, {Char('c')}, 3},
      {four, 1, 2, 1, {Char('C')}, 3},
      {four, 1, 2, 1, {F(3), Char('3'), Char('e'), kEnter}, 1},
      {four, 1, 1, 1, {Char('2')}, 2},
      {four, 1, 1, 1, {F(2), Char('b'), kEnter}, 1},
      {four, 1, 0, 1, {F(2), Char('2'), Char('B'), kEnter}, 1},
      {gap, 1, 3, 1, {F(5)}, 5},  // topic 5 is display line 3
      {gap, 1, 3, 1, {Char('5'), F(2), F(3), kEnter}, 1},
      {gap, 1, 3, 1, {Char('3'), kEnter}, 1},  // line 3 came from topic 5
      {four, 1, 3, 1, {Key(kPageDownStroke), Char('\t'), Char('x'), kEnter}, 1},
  });
}

// The escape keys and the right button: with AllowEsc 0 they move to the
// last line as End does, with AllowEsc 1 they end the run with the escape
// flag set. A button costs the 150 ms pause after its code, a key no time.
TEST_F(MenuRunTest, EscapeKeysAndTheRightButtonByAllowEsc) {
  // Each escape input with the host time, in milliseconds, that handling it costs.
  struct Case {
    const char* name;
    Action escape;
    std::uint64_t pause;
  };
  for (const Case& c :
       {Case{"Esc", kEsc, 0}, Case{"Alt-X", kAltX, 0}, Case{"right button", kRightClick, 150}}) {
    SCOPED_TRACE(c.name);
    MenuDefinition menu = MenuOf(NumberedTopics(5));
    menu.AllowEsc = 0;
    // Keys cost no time, so the clock's difference is the pause the escape input alone costs.
    std::uint64_t start = host_.Now();
    EXPECT_EQ(Run(menu, 2, {c.escape, kEnter}), 5);
    EXPECT_EQ(host_.Now() - start, c.pause);
    EXPECT_EQ(Run(menu, 2, {kHome, c.escape, kUp, kEnter}), 4);
    // After Up to 4, the second escape returns to 5, and the left click takes that highlighted
    // topic.
    EXPECT_EQ(Run(menu, 2, {c.escape, kUp, c.escape, kLeftClick}), 5);
    EXPECT_FALSE(MenuEngine().MenuEscaped);

    menu.AllowEsc = 1;
    start = host_.Now();
    // Down moves the highlight from 2 to 3 first; the escape then ends the run, and the choice
    // keeps the topic it was on.
    EXPECT_EQ(Run(menu, 2, {kDown, c.escape}), 3);
    EXPECT_EQ(host_.Now() - start, c.pause);
    EXPECT_TRUE(MenuEngine().MenuEscaped);
  }
}

TEST_F(MenuRunTest, TheCallersRecordIsNeverChanged) {
  // The record mixes a spacer, a heading, zero picks per line and box style 12, which is past the
  // defined styles; after the moves and an F4 choice it must still equal the copy taken before the
  // run.
  MenuDefinition menu = MenuOf({"One", "", "Three", "Four"});
  menu.Heading1 = "Heading";
  menu.PicksPerLine = 0;
  menu.BoxStyle = 12;
  const MenuDefinition copy = menu;
  EXPECT_EQ(Run(menu, 1, {kDown, kDown, kUp, F(4)}), 4);
  EXPECT_EQ(menu, copy);
  EXPECT_EQ(menu.Topics[0], "One");
}

TEST_F(MenuRunTest, AutoSelectShortCutShowsNothingAndReadsNoKey) {
  PutColoured(1, 1, 7, 0, "screen before the run");
  const std::string picture = ScreenPicture();
  // With a limit of 1 and a single topic that has text, RunMenu returns at once.
  MenuEngine().AutoSelectLimit = 1;
  // Any read would take the typed key, so the host still holding it shows that no read happened.
  host_.Type("x");
  std::int16_t choice = 4;
  RunMenu(MenuOf({"", "", "", "only"}), choice);
  // The choice becomes 1 from a start of 4, and the limit falls back to -1, so it serves one run
  // only.
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(ScreenPicture(), picture);
  EXPECT_FALSE(host_.script_done());  // the program never waited for the key
  EXPECT_EQ(MenuEngine().AutoSelectLimit, -1);

  // More picks than the limit, or the limit already reset: the menu runs.
  MenuEngine().AutoSelectLimit = 1;
  // Two picks exceed the limit, so the menu runs; 'x' chooses nothing, Enter keeps 2, and the
  // limit is reset all the same.
  EXPECT_EQ(Run(MenuOf({"a", "b"}), 2, {Char('x'), kEnter}), 2);
  EXPECT_EQ(MenuEngine().AutoSelectLimit, -1);
  // With the limit back at -1, a one-pick menu runs and draws, so the screen now differs.
  EXPECT_EQ(Run(MenuOf({"a"}), 1, {kEnter}), 1);
  EXPECT_NE(ScreenPicture(), picture);
}

TEST_F(MenuRunTest, ARunSetsTheMouseSlackAndClearsTheEscapeFlag) {
  // With and without a mouse, a run sets the slack to 2 and clears an escape flag left set before
  // it.
  for (const MachineConfig& config : {kMouseMachine, MachineConfig{}}) {
    Start(config);
    MenuEngine().MenuEscaped = true;
    EXPECT_EQ(Run(MenuOf({"a", "b"}), 1, {kEnter}), 1);
    EXPECT_EQ(Input().MouseSlack, 2);
    EXPECT_FALSE(MenuEngine().MenuEscaped);
  }
}

TEST_F(MenuRunTest, PopUpMenuLeavesTheScreenAsItWas) {
  // Fills every cell with a character that differs from its neighbour's, '!' + (row + column) %
  // 90, codes 33 to 122. It colours the cells by row, with foreground row % 16 and background (row
  // / 3) % 8, so row 4 gets 4 on 1. Any cell the run fails to restore then shows.
  for (int row = 1; row <= 25; ++row) {
    std::string text;
    for (int column = 0; column < 80; ++column)
      text += static_cast<char>('!' + (row + column) % 90);
    PutColoured(1, row, row % 16, (row / 3) % 8, ScreenText(text));
  }
  // The cursor is placed away from the home position so that its return can be checked.
  PlaceCursor(7, 9);
  const std::string picture = ScreenPicture();
  std::vector<std::uint8_t> attributes;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) attributes.push_back(ScreenAttribute(column, row));

  MenuDefinition menu;
  InitMenu(menu, true);
  for (int n = 1; n <= 6; ++n) menu.Topics[static_cast<std::size_t>(n - 1)] = "Entry";
  // Start 1, Down to 2, End to 6, Up to 5, Enter.
  EXPECT_EQ(Run(menu, 1, {kDown, kEnd, kUp, kEnter}), 5);

  // Every character, every attribute, the window count and the cursor must be as they were before
  // the run.
  EXPECT_EQ(ScreenPicture(), picture);
  std::size_t i = 0;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      EXPECT_EQ(ScreenAttribute(column, row), attributes[i++]);
  EXPECT_EQ(Windows().WindowCount, 0);
  EXPECT_EQ(ReadCursor().column, 7);
  EXPECT_EQ(ReadCursor().row, 9);
}

// After every move exactly one marker is on the screen, in front of the
// highlighted line, and no line but the old and the new one is rewritten.
TEST_F(MenuRunTest, AMoveRedrawsTheOldAndTheNewLineOnly) {
  struct Case {
    std::vector<std::string> topics;
    int picks_per_line;
  };
  // Spacers at one pick per row, and eight picks at three per row, so the steps below cross
  // spacers, wrap and move by whole rows.
  const Case cases[] = {{{"a", "", "c", "d", "", "", "g"}, 1}, {NumberedTopics(8), 3}};
  for (const Case& c : cases) {
    MenuDefinition menu = MenuOf(c.topics);
    menu.PicksPerLine = static_cast<std::uint8_t>(c.picks_per_line);
    MenuRun run = LaidOut(menu);
    DrawBackdrop();
    run.Choice = 1;
    DrawMenu(run);
    // A step of plus or minus columns is a row move; at one pick per row it equals a step of one.
    const int columns = run.Menu.PicksPerLine;
    for (int step : {1, 1, -1, columns, columns, -columns, -1, -1, columns, 1, -columns}) {
      SCOPED_TRACE(testing::Message() << "from line " << run.HighlightLine << " step " << step);
      const int old_line = run.HighlightLine;
      // Marks every text cell of the lines the move has no business with.
      for (int n = 1; n <= run.LineCount; ++n) {
        // Writes '#' over the first text cell of each other line, leaving the marker column alone,
        // so the count below still sees a marker the move failed to erase.
        if (n != old_line) PutText(PlaceOfPick(run, n).column, PlaceOfPick(run, n).row, 0x4E, "#");
      }
      MoveHighlight(run, step);
      int markers = 0;
      for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) markers += ScreenChar(column, row) == 16;
      EXPECT_EQ(markers, 1);
      const PickPlace place = PlaceOfPick(run, run.HighlightLine);
      EXPECT_EQ(ScreenChar(place.column - 1, place.row), 16);
      for (int n = 1; n <= run.LineCount; ++n) {
        // The old and new lines are the ones the move rewrites, so only the others must keep their
        // '#'.
        if (n == old_line || n == run.HighlightLine) continue;
        EXPECT_EQ(ScreenChar(PlaceOfPick(run, n).column, PlaceOfPick(run, n).row), '#')
            << "line " << n;
      }
    }
  }
}

TEST_F(MenuRunTest, NoTopicsShowsTheErrorLineAndEndsWithZero) {
  for (int rows : {25, 43}) {
    Start({.rows = static_cast<std::uint8_t>(rows)});
    // The error row follows the screen height: row 12 plus the console's row offset.
    const int row = 12 + ConsoleServices().ScreenRowOffset;
    // A key typed ahead ends the wait that follows the message.
    host_.Type("q");
    std::int16_t choice = 1;
    // The error ends the program by throwing ProgramExit, so RunMenu must not return.
    try {
      RunMenu(MenuOf({}), choice);
      ADD_FAILURE() << "RunMenu returned";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, 0);
    }
    const std::string text = "Program error 2: No Menu Topics defined";
    EXPECT_EQ(ScreenSpan(1, static_cast<int>(text.size()), row), text);
    // 0x70 is black on light grey, checked at both ends of the message.
    EXPECT_EQ(ScreenAttribute(1, row), 0x70);
    EXPECT_EQ(ScreenAttribute(static_cast<int>(text.size()), row), 0x70);
    EXPECT_EQ(ScreenChar(1, row - 1), ' ');  // nothing else drawn: no backdrop
    // The wait looks for a key without taking it, so 'q' can still be read afterwards.
    EXPECT_TRUE(ConsoleKeyWaiting());        // the key that ended the wait stays
    EXPECT_EQ(ConsoleGetChar(), 'q');
  }
}

}  // namespace
}  // namespace taviron
