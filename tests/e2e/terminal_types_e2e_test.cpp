// The real program on each terminal type it is tried on, at three sizes: the
// terminal shows the PC screen of the same keys on the in-memory host, cell
// for cell and colour for colour, after highlight moves, a resize, a suspend
// and resume, and nothing outside it; every end leaves the terminal as found.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "hosts/terminal/terminal_view.h"
#include "pc/pc_keys.h"
#include "pc_screen.h"
#include "pty_terminal.h"

namespace taviron {
namespace {

// The menu the program opens: Run writes it as types.mnu into the test's folder and names it as
// the only argument, and ReferenceScreen reads the same file name from the same folder, so both
// sides start from one menu.
const std::string kMenu =
    "Terminal types\n"
    "First entry\n"
    "Second entry\n"
    "Third entry\n"
    "\n"
    "Last but one\n"
    "Quit\n";

// One terminal type: the TERM value the program is started with, plus the colour depth and mouse
// flag given to the reference screen, which must match what the program concludes from that TERM
// or every comparison fails.
struct TerminalType {
  const char* term;
  ColourDepth depth;  // as the program takes it from the terminal's entry
  bool mouse;
};

struct Sizes {
  int rows, columns;                  // at the start
  int resized_rows, resized_columns;  // after the resize
};

// Test listings show the terminal and the sizes, not the bytes of the structs.
void PrintTo(const TerminalType& type, std::ostream* out) { *out << type.term; }
void PrintTo(const Sizes& sizes, std::ostream* out) {
  *out << sizes.columns << "x" << sizes.rows << " then " << sizes.resized_columns << "x"
       << sizes.resized_rows;
}

// Where the terminal shows anything outside the PC screen: the first such
// cell, empty when none.
std::string MarkOutside(const PtyTerminal& terminal, const ScreenPlacement& place, int rows,
                        int columns) {
  // Walks every cell of a terminal of rows by columns; a cell is inside when it lies in the
  // placement's rectangle, rows top to top + rows - 1 and columns left to left + columns - 1.
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const bool inside = row >= place.top && row < place.top + place.rows &&
                          column >= place.left && column < place.left + place.columns;
      const VTermScreenCell cell = CellAt(terminal, row, column);
      // Blank means no character or a space, with a negative BackgroundIndex; a space with a
      // background index of 0 or more counts as shown.
      const bool blank = (cell.chars[0] == 0 || cell.chars[0] == ' ') && BackgroundIndex(cell) < 0;
      if (!inside && !blank) {
        // Reported 1-based, so the cell at row 0, column 3 reads "row 1 column 4".
        return "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1);
      }
    }
  }
  return {};
}

constexpr std::uint8_t kHighlightedMarker = 0x10;  // ►

using TypeAndSizes = std::tuple<TerminalType, Sizes>;

// Turns "xterm-256color" at 80 columns by 25 rows into xterm_256color_80x25, since gtest names
// take only letters, digits and underscores; only the starting size is named, and the three
// starting sizes all differ, so names stay unique.
std::string CaseName(const testing::TestParamInfo<TypeAndSizes>& tried) {
  const auto& [type, sizes] = tried.param;
  std::string name = std::string(type.term) + "_" + std::to_string(sizes.columns) + "x" +
                     std::to_string(sizes.rows);
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

class TerminalTypeTest : public testing::TestWithParam<TypeAndSizes> {
 protected:
  // Waits until the terminal of this size shows the PC screen of the keys
  // pressed so far, and nothing else.
  void ExpectScreen(const char* stage, int rows, int columns) {
    SCOPED_TRACE(stage);
    // The facts always carry the starting size from sizes_, also after the resize; the rows and
    // columns passed in only set where the screen is placed and how far MarkOutside looks.
    const TerminalFacts facts = {
        .rows = sizes_.rows, .columns = sizes_.columns, .depth = type_.depth, .mouse = type_.mouse};
    // Replays every key in keys_ from the start on the in-memory host, so each stage compares with
    // the whole history of presses.
    const PcScreen screen = ReferenceScreen(folder_, {"types.mnu"}, facts, keys_);
    const ScreenPlacement place = PlaceScreen(screen.rows, rows, columns);
    const auto marker =
        std::find_if(screen.cells.begin(), screen.cells.end(),
                     [](std::uint16_t cell) { return (cell & 0xFF) == kHighlightedMarker; });
    // ASSERT returns from this helper only, so a screen without the marker skips this stage's
    // remaining checks while Run goes on.
    ASSERT_NE(marker, screen.cells.end());
    // The marker's index becomes a terminal position: index 170 is PC row 2, column 10, and the
    // cursor is expected one column after the marker, at 11 - first_column + left, on row 2 -
    // first_row + top.
    const auto at = static_cast<int>(marker - screen.cells.begin());
    const VTermPos choice = {at / 80 - place.first_row + place.top,
                             at % 80 + 1 - place.first_column + place.left};
    std::string differences;
    // Reads the program's output into the terminal until picture and cursor both match;
    // differences is recomputed each round, so on failure it holds the last mismatch.
    const bool same = PumpUntil(terminal_, [&] {
      differences = Differences(terminal_, screen, place.first_row,
                                place.first_row + place.rows - 1, place.top, place.left);
      const VTermPos cursor = CursorPosition(terminal_);
      return differences.empty() && cursor.row == choice.row && cursor.col == choice.col;
    });
    EXPECT_TRUE(same) << differences << "\n" << ScreenText(terminal_);
    EXPECT_EQ(CursorPosition(terminal_).row, choice.row) << "the cursor on the choice";
    EXPECT_EQ(CursorPosition(terminal_).col, choice.col) << "the cursor on the choice";
    EXPECT_EQ(MarkOutside(terminal_, place, rows, columns), "") << ScreenText(terminal_);
  }

  // The key goes to the program through the pseudo-terminal and the stroke into keys_ for the
  // reference replay; both must name the same key or the screens part.
  void Press(VTermKey key, KeyStroke stroke) {
    PressKey(terminal_, key);
    keys_.push_back(stroke);
  }

  void Resize(int rows, int columns) { ASSERT_TRUE(ResizeTerminal(terminal_, rows, columns)); }

  void ExpectTerminalGivenBack() {
    EXPECT_FALSE(terminal_.alternate_screen);
    EXPECT_TRUE(terminal_.cursor_visible);
    EXPECT_EQ(terminal_.mouse_mode, 0);
  }

  void Run() {
    const Sizes& sizes = sizes_;
    folder_.Write("types.mnu", kMenu);
    PtyOptions options;
    options.program = TAVIRON_PROGRAM;
    options.arguments = {"types.mnu"};
    options.directory = folder_.path.string();
    // Text already on the terminal when the program starts; the first frame must clear it, or
    // MarkOutside finds it outside the PC screen.
    options.shown_before = "$ before the run\r\n";
    options.rows = sizes.rows;
    options.columns = sizes.columns;
    options.environment = {std::string("TERM=") + type_.term};
    // The program runs as the terminal's foreground job, so the Ctrl-Z typed later stops it.
    options.job = JobControl::kForegroundJob;
    StartInPty(terminal_, options);
    ExpectScreen("first frame", sizes.rows, sizes.columns);

    for (const auto& [key, stroke] : {std::pair{VTERM_KEY_DOWN, ExtendedKey(kScanDown)},
                                      {VTERM_KEY_DOWN, ExtendedKey(kScanDown)},
                                      {VTERM_KEY_END, ExtendedKey(kScanEnd)},
                                      {VTERM_KEY_UP, ExtendedKey(kScanUp)}}) {
      Press(key, stroke);
    }
    ExpectScreen("after moves", sizes.rows, sizes.columns);

    Resize(sizes.resized_rows, sizes.resized_columns);
    ExpectScreen("after the resize", sizes.resized_rows, sizes.resized_columns);
    Press(VTERM_KEY_DOWN, ExtendedKey(kScanDown));
    ExpectScreen("a move after the resize", sizes.resized_rows, sizes.resized_columns);

    // The pid is taken before the stop, for the state check and for the SIGCONT that resumes it.
    const pid_t program = ProgramPid(terminal_);
    Type(terminal_, "\x1a");
    // Waits for the state letter T, stopped, before checking that the terminal was given back.
    ASSERT_TRUE(PumpUntil(terminal_, [&] { return ProcessState(program) == 'T'; }));
    Pump(terminal_, 50);
    ExpectTerminalGivenBack();
    kill(program, SIGCONT);
    ExpectScreen("after the resume", sizes.resized_rows, sizes.resized_columns);
    Press(VTERM_KEY_UP, ExtendedKey(kScanUp));
    ExpectScreen("a move after the resume", sizes.resized_rows, sizes.resized_columns);

    Type(terminal_, "\x1b");
    EXPECT_EQ(WaitForExit(terminal_), 200);
    ExpectTerminalGivenBack();
  }

  const TerminalType type_ = std::get<0>(GetParam());
  const Sizes sizes_ = std::get<1>(GetParam());
  Folder folder_;
  PtyTerminal terminal_;
  // Every PC keystroke sent so far, in order; ReferenceScreen replays them all.
  std::vector<KeyStroke> keys_;
};

TEST_P(TerminalTypeTest, ShowsThePcScreenThroughMovesResizeAndSuspend) { Run(); }

// Nine terminal types by three sizes make 27 cases; two of the sizes grow the terminal and one
// shrinks it.
INSTANTIATE_TEST_SUITE_P(
    EachTerminalAndSize, TerminalTypeTest,
    testing::Combine(
        testing::Values(TerminalType{"xterm", ColourDepth::kEight, true},
                        TerminalType{"xterm-256color", ColourDepth::kSixteen, true},
                        TerminalType{"screen", ColourDepth::kEight, true},
                        TerminalType{"screen-256color", ColourDepth::kSixteen, true},
                        TerminalType{"tmux-256color", ColourDepth::kSixteen, true},
                        TerminalType{"linux", ColourDepth::kEight, true},
                        TerminalType{"vt100", ColourDepth::kNone, false},
                        TerminalType{"rxvt-unicode-256color", ColourDepth::kSixteen, true},
                        TerminalType{"ansi", ColourDepth::kEight, false}),
        testing::Values(Sizes{25, 80, 30, 100}, Sizes{24, 80, 40, 120}, Sizes{50, 132, 25, 80})),
    CaseName);

}  // namespace
}  // namespace taviron
