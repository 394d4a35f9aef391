// The real program on terminals smaller than the PC screen: the terminal
// shows an unbroken part of the PC screen of the same keys on the in-memory
// host, with the highlighted line always in it and the heading where it fits
// beside the line; the view moves only when the highlight would leave it; a
// click chooses what it points at after the view moved; and a terminal too
// small for a line says so until it is resized.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_view.h"
#include "menu_fixture.h"
#include "pc/pc_keys.h"
#include "pc_screen.h"
#include "pty_terminal.h"

namespace taviron {
namespace {

struct TestMenu {
  const char* heading;
  std::vector<std::string> entries;
  bool function_keys;  // up to ten entries: "F1  " and so on in front
};

const TestMenu kFiveEntries = {"Nightly backup and maintenance",
                               {"Back up the home folders now", "Check every disk for errors",
                                "Show the report of the last backup",
                                "Restore one file from yesterday", "Quit and return to the shell"},
                               true};

const TestMenu kEighteenEntries = {
    "Server administration for the office",
    {"Show who is logged in right now", "Restart the print spooler service",
     "Back up the accounts database", "Check free space on all volumes",
     "Rotate and compress the log files", "Update the package lists and upgrade",
     "List the failed login attempts", "Test the network to the branch office",
     "Renew the web server certificate", "Reload the firewall rule set",
     "Show the mail queue and its size", "Flush the mail queue to the relay",
     "Show the load and the busiest jobs", "Run the weekly integrity check",
     "Mount the archive disk read-only", "Unmount the archive disk safely",
     "Reboot the server after a warning", "Quit and return to the shell"},
    false};

std::string MenuFile(const TestMenu& menu) {
  std::string text = std::string(menu.heading) + "\n";
  for (const std::string& entry : menu.entries) text += entry + "\n";
  return text;
}

// Entry n (1-based) as the terminal shows it highlighted: the marker, the
// prefix and the text.
std::string HighlightedLine(const TestMenu& menu, int n) {
  const std::string prefix = menu.function_keys ? "F" + std::to_string(n) + "  " : "";
  return "\u25BA" + prefix + menu.entries[static_cast<std::size_t>(n - 1)];
}

struct Key {
  VTermKey key;
  KeyStroke stroke;
};
const Key kDown{VTERM_KEY_DOWN, kDownStroke}, kUp{VTERM_KEY_UP, kUpStroke},
    kHome{VTERM_KEY_HOME, kHomeStroke}, kEnd{VTERM_KEY_END, kEndStroke};

struct Step {
  std::vector<Key> keys;
  int highlighted;  // the entry
  bool heading;     // shows
  bool moves;       // the view moved with these keys
};

struct SizeCase {
  int columns, rows;
  const TestMenu* menu;
  std::vector<Step> steps;  // the first one without keys: the first frame
};

std::vector<Key> Repeated(const Key& key, std::size_t times) {
  return std::vector<Key>(times, key);
}

// One run of the program on a terminal of the given size.
struct SmallTerminalRun {
  void Start(const TestMenu& menu, int rows, int columns) {
    menu_ = &menu;
    rows_ = rows;
    columns_ = columns;
    folder_.Write("menu.mnu", MenuFile(menu));
    PtyOptions options = ProgramOptions(folder_, {"menu.mnu"});
    options.rows = rows;
    options.columns = columns;
    StartInPty(terminal_, options);
  }

  bool Resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    return ResizeTerminal(terminal_, rows, columns);
  }

  void Press(const std::vector<Key>& keys) {
    for (const Key& key : keys) {
      PressKey(terminal_, key.key);
      keys_.push_back(key.stroke);
    }
  }

  bool Shows(std::string_view text) const {
    return ScreenText(terminal_).find(text) != std::string::npos;
  }

  // Once the highlighted line shows: the first PC cell of the unbroken part
  // of the PC screen of the keys so far that the terminal shows; none when
  // it shows none.
  std::optional<ScreenCell> ViewOnceShown(int highlighted) {
    const PcScreen screen = ReferenceScreen(
        folder_, {"menu.mnu"},
        {.rows = rows_, .columns = columns_, .depth = ColourDepth::kSixteen, .mouse = true}, keys_);
    std::optional<ScreenCell> view;
    PumpUntil(terminal_, [&] {
      if (!Shows(HighlightedLine(*menu_, highlighted))) return false;
      for (int first_row = 0; first_row + rows_ <= screen.rows; ++first_row) {
        for (int first_column = 0; first_column + columns_ <= kScreenColumns; ++first_column) {
          if (Differences(terminal_, screen, first_row, first_row + rows_ - 1, 0, -first_column)
                  .empty()) {
            view = ScreenCell{first_column, first_row};
            return true;
          }
        }
      }
      return false;
    });
    return view;
  }

  const TestMenu* menu_ = nullptr;
  int rows_ = 0;
  int columns_ = 0;
  Folder folder_;
  PtyTerminal terminal_;
  std::vector<KeyStroke> keys_;  // pressed so far
};

TEST(SmallTerminalEndToEnd, TheHighlightedLineStaysInViewAndTheViewMovesOnlyWhenItMust) {
  const SizeCase kCases[] = {
      {80,
       15,
       &kEighteenEntries,
       {{{}, 1, true, false},
        {{kEnd}, 18, false, true},
        {Repeated(kUp, 3), 15, false, false},
        {{kHome}, 1, true, true},
        {Repeated(kDown, 10), 11, true, false},
        {{kDown}, 12, true, true},
        {{kDown}, 13, false, true},
        {{kUp}, 12, false, false}}},
      {40,
       12,
       &kEighteenEntries,
       {{{}, 1, true, false},
        {Repeated(kDown, 7), 8, true, false},
        {{kDown}, 9, true, true},
        {{kDown}, 10, false, true},
        {{kEnd}, 18, false, true},
        {Repeated(kUp, 4), 14, false, false},
        {{kHome}, 1, true, true}}},
      {60, 24, &kEighteenEntries, {{{}, 1, true, false}, {{kEnd}, 18, true, false}}},
      {80, 15, &kFiveEntries, {{{}, 1, true, false}, {{kEnd}, 5, true, false}}},
      {40,
       12,
       &kFiveEntries,
       {{{}, 1, true, false}, {{kEnd}, 5, true, false}, {{kUp, kHome}, 1, true, false}}},
      {60, 24, &kFiveEntries, {{{}, 1, true, false}, {Repeated(kDown, 3), 4, true, false}}},
  };
  for (const SizeCase& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.columns << "x" << c.rows << ", " << c.menu->entries.size() << " entries");
    SmallTerminalRun run;
    run.Start(*c.menu, c.rows, c.columns);
    std::optional<ScreenCell> before;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(testing::Message() << "entry " << step.highlighted);
      run.Press(step.keys);
      const std::optional<ScreenCell> view = run.ViewOnceShown(step.highlighted);
      ASSERT_TRUE(view.has_value()) << ScreenText(run.terminal_);
      EXPECT_EQ(run.Shows(c.menu->heading), step.heading) << ScreenText(run.terminal_);
      if (before) {
        const bool moved = view->row != before->row || view->column != before->column;
        EXPECT_EQ(moved, step.moves) << ScreenText(run.terminal_);
      }
      before = view;
    }
    Type(run.terminal_, "\r");
    EXPECT_EQ(WaitForExit(run.terminal_), c.steps.back().highlighted);
  }
}

TEST(SmallTerminalEndToEnd, AClickChoosesTheEntryItPointsAtAfterTheViewMoved) {
  const struct {
    int columns, rows;
    std::vector<Key> keys;
    int highlighted;  // the entry, after the keys
    int clicked;
  } kCases[] = {
      {80, 15, {kEnd}, 18, 14}, {40, 12, {kEnd}, 18, 16}, {40, 12, Repeated(kDown, 9), 10, 6}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << ", entry " << c.clicked);
    SmallTerminalRun run;
    run.Start(kEighteenEntries, c.rows, c.columns);
    run.Press(c.keys);
    ASSERT_TRUE(run.ViewOnceShown(c.highlighted)) << ScreenText(run.terminal_);
    ASSERT_TRUE(PointAtText(run.terminal_,
                            kEighteenEntries.entries[static_cast<std::size_t>(c.clicked - 1)]))
        << ScreenText(run.terminal_);
    ClickMouse(run.terminal_, 1);
    EXPECT_EQ(WaitForExit(run.terminal_), c.clicked);
  }
}

TEST(SmallTerminalEndToEnd, ATerminalTooSmallForALineSaysSoUntilItIsResized) {
  SmallTerminalRun run;
  PtyTerminal& terminal = run.terminal_;
  run.Start(kFiveEntries, 5, 30);
  ASSERT_TRUE(WaitForText(terminal, "terminal too small: 30x5")) << ScreenText(terminal);
  EXPECT_EQ(RowText(terminal, 0), "terminal too small: 30x5      ");
  for (int row = 1; row < 5; ++row) EXPECT_EQ(RowText(terminal, row), std::string(30, ' '));
  EXPECT_FALSE(terminal.cursor_visible);

  MoveMouseTo(terminal, 0, 3);
  ClickMouse(terminal, 1);  // on the message: nothing to choose
  run.Press({kDown});       // keys work as usual
  ASSERT_TRUE(run.Resize(12, 40));
  ASSERT_TRUE(run.ViewOnceShown(2)) << ScreenText(terminal);
  EXPECT_TRUE(run.Shows(kFiveEntries.heading));

  ASSERT_TRUE(run.Resize(6, 35));
  ASSERT_TRUE(WaitForText(terminal, "terminal too small: 35x6")) << ScreenText(terminal);
  EXPECT_FALSE(run.Shows("Check every disk"));
  ASSERT_TRUE(run.Resize(3, 12));
  ASSERT_TRUE(WaitForText(terminal, "too small")) << ScreenText(terminal);
  EXPECT_EQ(RowText(terminal, 0), "too small   ");
  ASSERT_TRUE(run.Resize(15, 80));
  ASSERT_TRUE(run.ViewOnceShown(2)) << ScreenText(terminal);
  EXPECT_FALSE(run.Shows("too small"));
  Type(terminal, "\r");
  EXPECT_EQ(WaitForExit(terminal), 2);
}

}  // namespace
}  // namespace taviron
