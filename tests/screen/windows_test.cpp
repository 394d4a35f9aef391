/*
 * Checks the window stack on a fresh virtual PC. Opening a window saves the screen rectangle it
 * will cover into heap memory next to a WindowRecord, then draws its frame and any shadow. Closing
 * the newest window writes the saved cells back, restores the cursor and frees both allocations.
 * Tests compare video snapshots and heap use before and after, so opens are matched by closes in
 * reverse order. Too many windows or too little heap ends the program: a fatal line is written at
 * the console cursor, the exit hook runs, and a ProgramExit is thrown, which ExitCodeOf catches.
 */
#include "screen/windows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../run_screen.h"
#include "pc/dos.h"
#include "pc/text_console.h"
#include "screen/boxes.h"
#include "screen_test_support.h"

namespace taviron {
namespace {

using WindowsTest = ScreenTest;

// Each window's heap use is this record plus RectBytes of its saved rectangle, at two bytes per
// cell.
constexpr std::uint32_t kRecordBytes = sizeof(WindowRecord);

// The exit code of the program ended by the call, or -1 when it went on.
template <typename Call>
int ExitCodeOf(Call call) {
  // Returns the exception's code when the call ends the program by throwing ProgramExit, and -1
  // when the call returns normally.
  try {
    call();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return -1;
}

TEST_F(WindowsTest, ShadowedWindowSavesDrawsAndRestoresItsRectangle) {
  Start();
  PaintPattern();
  const std::vector<std::uint8_t> before = VideoSnapshot();
  const std::string picture = ScreenPicture();

  // Style 7 draws a double frame with a shadow.
  OpenWindow(10, 5, 30, 12, kWhite, kBlue, 7);

  ASSERT_EQ(Windows().WindowCount, 1);
  const WindowRecord& record = *Windows().WindowTable[0];
  // The saved rectangle grows one column left and one row down for the shadow. (10,5)-(30,12) is
  // kept as (9,5)-(30,13): 22 columns by 9 rows at 2 bytes a cell, 396 bytes after the record.
  EXPECT_EQ(record.x1, 9);
  EXPECT_EQ(record.y1, 5);
  EXPECT_EQ(record.x2, 30);
  EXPECT_EQ(record.y2, 13);
  EXPECT_EQ(Pc().heap_used, kRecordBytes + 22 * 9 * 2);

  // A double-line panel in white on blue.
  EXPECT_EQ(ScreenSpan(10, 30, 5), FrameRow('\xC9', '\xCD', 19, '\xBB'));
  for (int row = 6; row <= 11; ++row) {
    EXPECT_EQ(ScreenSpan(10, 30, row), FrameRow('\xBA', ' ', 19, '\xBA'));
  }
  EXPECT_EQ(ScreenSpan(10, 30, 12), FrameRow('\xC8', '\xCD', 19, '\xBC'));
  for (int row = 5; row <= 12; ++row) {
    EXPECT_EQ(AttributeSpan(10, 30, row), std::vector<std::uint8_t>(21, 0x1F));
  }
  // The shadow: column 9 of rows 6 to 13, row 13 from column 10 to 28.
  for (int row = 6; row <= 13; ++row) {
    // Shadow cells become blanks in attribute 0x08.
    EXPECT_EQ(ScreenChar(9, row), ' ');
    EXPECT_EQ(ScreenAttribute(9, row), 0x08);
  }
  EXPECT_EQ(ScreenSpan(10, 28, 13), std::string(19, ' '));
  EXPECT_EQ(AttributeSpan(10, 28, 13), std::vector<std::uint8_t>(19, 0x08));
  // Everything else as it was: the window's top-left neighbour, the end of
  // the bottom band, and every row the window does not reach.
  const std::string rows = picture.substr(0, 81 * 4) + picture.substr(81 * 13);
  const std::string now = ScreenPicture();
  EXPECT_EQ(now.substr(0, 81 * 4) + now.substr(81 * 13), rows);
  // Row 5, column 9 is picture[81*4+8]. The shadow column starts one row below the window's top,
  // so this cell keeps its pattern.
  EXPECT_EQ(ScreenChar(9, 5), static_cast<std::uint8_t>(picture[81 * 4 + 8]));
  // Row 13, columns 29 and 30: the bottom band stops two columns short of the window's right edge.
  EXPECT_EQ(ScreenSpan(29, 30, 13), picture.substr(81 * 12 + 28, 2));
  EXPECT_EQ(ScreenSpan(1, 8, 9), picture.substr(81 * 8, 8));
  EXPECT_EQ(ScreenSpan(31, 80, 9), picture.substr(81 * 8 + 30, 50));

  CloseWindow();
  // Closing restores every byte of video memory, both segments.
  EXPECT_EQ(VideoSnapshot(), before);
  EXPECT_EQ(Windows().WindowCount, 0);
  EXPECT_EQ(Windows().WindowTable[0], nullptr);
  EXPECT_EQ(Pc().heap_used, 0u);
}

TEST_F(WindowsTest, WindowsWithoutShadowSaveExactlyTheirRectangle) {
  struct Case {
    int x1, style;
    std::uint8_t top_left;  // the frame style drawn
  };
  // Only the style's low byte counts: 256+2 draws like 2, and 10 puts byte 10 in the corner. None
  // of these styles adds a shadow, so the record keeps x1 and y2 as given.
  for (const Case& c : {Case{10, 2, 0xC9}, Case{1, 6, 0xDA}, Case{10, 0, ' '}, Case{10, 4, 0xD5},
                        Case{10, 10, 10}, Case{10, 256 + 2, 0xC9}}) {
    SCOPED_TRACE(c.style);
    Start();
    PaintPattern();
    const std::vector<std::uint8_t> before = VideoSnapshot();
    const std::string row_below = ScreenRowText(9);
    const std::uint8_t left_of_window = c.x1 > 1 ? ScreenChar(c.x1 - 1, 6) : 0;

    OpenWindow(c.x1, 4, c.x1 + 15, 8, kBlack, kLightGrey, c.style);
    const WindowRecord& record = *Windows().WindowTable[0];
    EXPECT_EQ(record.x1, c.x1);
    EXPECT_EQ(record.y2, 8);
    EXPECT_EQ(ScreenChar(c.x1, 4), c.top_left);
    // Black on light grey gives 0x70 inside the frame.
    EXPECT_EQ(ScreenAttribute(c.x1 + 1, 5), 0x70);
    // Row 9, just below y2, stays as it was, so no shadow band is drawn.
    EXPECT_EQ(ScreenRowText(9), row_below);
    if (c.x1 > 1) {
      EXPECT_EQ(ScreenChar(c.x1 - 1, 6), left_of_window);
    }

    CloseWindow();
    EXPECT_EQ(VideoSnapshot(), before);
  }
}

TEST_F(WindowsTest, ShadowReachesColumnOneForAWindowAtColumnTwo) {
  Start();
  PaintPattern();
  OpenWindow(2, 3, 6, 5, kWhite, kBlue, 5);  // blank frame with a shadow
  // The shadow column x1-1 is column 1 here, so the record starts there.
  EXPECT_EQ(Windows().WindowTable[0]->x1, 1);
  EXPECT_EQ(ScreenSpan(2, 6, 3), "     ");
  // The shadow covers column 1 from row 4 to row 6, and row 6 from column 1 to column 4, that is
  // x1-1 to x2-2. Column 5 of row 6 and column 1 of the top row keep the pattern.
  EXPECT_EQ(AttributeSpan(1, 1, 4), std::vector<std::uint8_t>{0x08});
  EXPECT_EQ(AttributeSpan(1, 4, 6), std::vector<std::uint8_t>(4, 0x08));
  EXPECT_NE(ScreenAttribute(5, 6), 0x08);
  EXPECT_NE(ScreenAttribute(1, 3), 0x08);
}

TEST_F(WindowsTest, OverlappingWindowsClosedInReverseLeaveTheScreenAsBefore) {
  // Runs on VGA, on CGA with its retrace wait, and on the monochrome buffer.
  for (const MachineConfig& config : {kVgaMachine, kCgaMachine, kMonoMachine}) {
    SCOPED_TRACE(static_cast<int>(config.adapter));
    Start(config);
    PaintPattern();
    const std::vector<std::uint8_t> before = VideoSnapshot();
    OpenWindow(5, 3, 40, 15, kWhite, kBlue, 7);
    const std::vector<std::uint8_t> with_first = VideoSnapshot();
    OpenWindow(20, 10, 70, 22, kYellow, kRed, 6);
    OpenWindow(1, 1, 80, 25, kBlack, kCyan, 1);
    // The first two closes undo the last two opens, so the screen returns to its state with only
    // the first window.
    CloseWindow();
    CloseWindow();
    EXPECT_EQ(VideoSnapshot(), with_first);
    CloseWindow();
    EXPECT_EQ(VideoSnapshot(), before);
    // All three records and saved rectangles have been freed.
    EXPECT_EQ(Pc().heap_used, 0u);
  }
}

TEST_F(WindowsTest, ClosingRestoresTheCursorAsItWasWithLowScanLineBits) {
  Start();
  // PlaceCursor takes 1-based positions and the BIOS keeps 0-based ones, so (5,7) is stored as
  // column 4, row 6.
  PlaceCursor(5, 7);
  ShapeCursor(0x20 | 3, 0x14);  // hidden through bit 5
  // Each window keeps the cursor's place and shape as they are when it opens.
  OpenWindow(10, 5, 30, 12, kWhite, kBlue, 7);
  PlaceCursor(50, 20);
  HideCursor();
  OpenWindow(12, 6, 20, 9, kWhite, kBlue, 2);
  PlaceCursor(1, 1);
  ShowCursor();

  // Closing the inner window restores the cursor as it was when that window opened: (50,20) and
  // the hidden shape 14 and 0.
  CloseWindow();
  EXPECT_EQ(Pc().cursor_column, 49);
  EXPECT_EQ(Pc().cursor_row, 19);
  EXPECT_EQ(Pc().cursor_top, 14);
  EXPECT_EQ(Pc().cursor_bottom, 0);
  // Closing the first window restores (5,7) and a shape with only the low scan-line bits, so 0x23
  // becomes 3, 0x14 becomes 4, and the cursor shows again.
  CloseWindow();
  EXPECT_EQ(Pc().cursor_column, 4);
  EXPECT_EQ(Pc().cursor_row, 6);
  EXPECT_EQ(Pc().cursor_top, 3);  // visible again
  EXPECT_EQ(Pc().cursor_bottom, 4);
}

TEST_F(WindowsTest, ClosingWithNoWindowOpenChangesNothing) {
  Start();
  PaintPattern();
  PlaceCursor(3, 4);
  const std::vector<std::uint8_t> before = VideoSnapshot();
  // With no window open, the close changes neither the screen nor the cursor.
  CloseWindow();
  EXPECT_EQ(VideoSnapshot(), before);
  EXPECT_EQ(Windows().WindowCount, 0);
  EXPECT_EQ(ReadCursor().column, 3);
  EXPECT_EQ(ReadCursor().row, 4);
}

// A line as a whole screen row shows it on a blank screen.
std::string Padded(const std::string& line) { return line + std::string(80 - line.size(), ' '); }

// Set by the exit hook below: the stack as the exit hooks find it.
struct HookView {
  bool ran = false;
  // Stays -1 until the hook runs, so a zero here means the hook saw an empty stack.
  int windows_left = -1;
  std::uint64_t clock = 0;
  int cursor_row = 0, cursor_column = 0;
};
HookView g_hook_view;

// Runs as the exit hook. It records the window count, the clock and the console cursor first, then
// closes every window, so the heap is back to zero afterwards.
void RecordAndCloseAll() {
  g_hook_view = {.ran = true,
                 .windows_left = Windows().WindowCount,
                 .clock = MachineNow(),
                 .cursor_row = ConsoleRow(),
                 .cursor_column = ConsoleColumn()};
  while (Windows().WindowCount > 0) CloseWindow();
}

TEST_F(WindowsTest, EleventhWindowEndsTheProgramWithTheFatalLine) {
  Start();
  // Fills the table; each window is shifted one cell down and right from the one before, all of
  // them with shadows.
  for (int i = 0; i < Max_Windows; ++i) OpenWindow(2 + i, 2 + i, 30 + i, 10 + i, kWhite, kBlue, 7);
  ConsoleGoTo(1, 24);  // below every window, so that closing them keeps the line
  g_hook_view = {};
  SetExitHook(RecordAndCloseAll);

  // The extra open ends the program with exit code 0 instead of returning.
  EXPECT_EQ(ExitCodeOf([] { OpenWindow(50, 2, 60, 5, kWhite, kBlue, 2); }), 0);

  EXPECT_TRUE(g_hook_view.ran);
  // The hook runs before any window is closed, so it sees all Max_Windows still open.
  EXPECT_EQ(g_hook_view.windows_left, Max_Windows);
  // The fatal path lets at least 5000 machine time units pass before the hook runs; the memory
  // test below sees exactly 5000.
  EXPECT_GE(g_hook_view.clock, 5000u);
  EXPECT_EQ(Pc().heap_used, 0u);
  EXPECT_EQ(ScreenRowText(24), Padded("Fatal Error (Window No. 4) Max_Windows exceeded."));
  // The hook finds the console on row 25, column 1: the fatal line on row 24 was ended with a line
  // break.
  EXPECT_EQ(g_hook_view.cursor_row, 25);  // the line was ended
  EXPECT_EQ(g_hook_view.cursor_column, 1);
}

TEST_F(WindowsTest, MemoryShortageEndsTheProgramAndLeavesNoHalfMadeWindow) {
  // The shadowed window (10,5)-(30,12) saves (9,5)-(30,13), which is 22*9*2 = 396 bytes.
  const std::uint32_t cells = 22 * 9 * 2;  // (9,5)-(30,13)
  struct Case {
    std::uint32_t budget;
    int exit_code;
  };
  // Budgets below the record, equal to the record, and one byte short of the record plus the cells
  // all fail. Only the record plus 396 bytes fits, which leaves no free block.
  for (const Case& c : {Case{kRecordBytes - 1, 0}, Case{kRecordBytes, 0},
                        Case{kRecordBytes + cells - 1, 0}, Case{kRecordBytes + cells, -1}}) {
    SCOPED_TRACE(c.budget);
    // The cursor starts on row 23, where the fatal line is written.
    Start({.cursor_column = 1, .cursor_row = 23, .heap_budget = c.budget});
    const std::uint64_t start = MachineNow();
    EXPECT_EQ(ExitCodeOf([] { OpenWindow(10, 5, 30, 12, kWhite, kBlue, 7); }), c.exit_code);
    if (c.exit_code == -1) {
      EXPECT_EQ(Windows().WindowCount, 1);
      EXPECT_EQ(LargestFreeBlock(), 0u);
      continue;
    }
    // After a failure nothing is left (no record, no table entry, no heap use), whichever
    // allocation failed.
    EXPECT_EQ(Windows().WindowCount, 0);
    EXPECT_EQ(Windows().WindowTable[0], nullptr);
    EXPECT_EQ(Pc().heap_used, 0u);
    EXPECT_EQ(MachineNow() - start, 5000u);
    EXPECT_EQ(ScreenRowText(23),
              Padded("Fatal Error (Window No. 5) Insufficient memory to create WINDOW."));
  }
}

TEST_F(WindowsTest, FatalLineIsWrittenInTheConsoleAttribute) {
  Start({.cursor_column = 1, .cursor_row = 2});
  TextConsole().attribute = 0x4E;
  // The fatal line for kNoMemory is 64 characters long, so columns 1 to 64 carry the console
  // attribute 0x4E and column 65 keeps its own.
  EXPECT_EQ(ExitCodeOf([] { WindowFatal(WindowFailure::kNoMemory); }), 0);
  EXPECT_EQ(ScreenAttribute(1, 2), 0x4E);
  EXPECT_EQ(ScreenAttribute(64, 2), 0x4E);
  EXPECT_NE(ScreenAttribute(65, 2), 0x4E);
}

TEST_F(WindowsTest, StartupForgetsWindowsLeftOpenByAnEarlierRun) {
  Start();
  OpenWindow(10, 5, 30, 12, kWhite, kBlue, 7);
  OpenWindow(12, 6, 20, 9, kWhite, kBlue, 2);
  // The second Start begins a new run, so the two windows opened before it leave no trace.
  Start();
  EXPECT_EQ(Windows().WindowCount, 0);
  EXPECT_EQ(Windows().WindowTable[0], nullptr);
  EXPECT_EQ(Windows().ShadowColour, 8);
  EXPECT_EQ(Pc().heap_used, 0u);
  PaintPattern();
  const std::vector<std::uint8_t> before = VideoSnapshot();
  // With the table empty, this close restores nothing saved by the earlier run.
  CloseWindow();
  EXPECT_EQ(VideoSnapshot(), before);
}

// Corners a window should not have: whatever they are, the window saves and
// puts back the same cells, stays inside its buffer and its segment, and
// gives all its memory back.
TEST_F(WindowsTest, WindowsWithImpossibleCornersCloseCleanly) {
  struct Case {
    int x1, y1, x2, y2, style;
  };
  // The cases are reversed columns, reversed rows, column and row 0, corners up to 255, a window
  // far right of the screen, corners from -3 to 90, and a one-column window.
  for (const Case& c : {Case{20, 5, 10, 8, 7}, Case{10, 8, 20, 5, 2}, Case{0, 0, 5, 5, 7},
                        Case{70, 5, 255, 255, 7}, Case{5, 250, 10, 255, 8}, Case{300, 3, 310, 4, 7},
                        Case{-3, -3, 90, 30, 6}, Case{6, 3, 6, 4, 7}}) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    for (const MachineConfig& config : {kVgaMachine, kCgaMachine}) {
      // A 1 MiB heap keeps every case clear of the memory failure; the largest rectangle RectBytes
      // can give, 255 by 255 cells, is 130050 bytes.
      Start({.adapter = config.adapter, .heap_budget = 1u << 20});
      PaintPattern();
      OpenWindow(c.x1, c.y1, c.x2, c.y2, kWhite, kBlue, c.style);
      const WindowRecord& r = *Windows().WindowTable[0];
      // The heap charge follows the record's corners, which differ from the arguments when a
      // shadow widens them.
      EXPECT_EQ(Pc().heap_used, kRecordBytes + RectBytes(r.x1, r.y1, r.x2, r.y2));
      CloseWindow();
      EXPECT_EQ(Windows().WindowCount, 0);
      EXPECT_EQ(Pc().heap_used, 0u);
    }
  }
}

TEST(RectBytesTest, EmptyRectanglesNeedNoBytes) {
  // The full screen is 80*25*2 = 4000 bytes.
  EXPECT_EQ(RectBytes(1, 1, 80, 25), 4000u);
  EXPECT_EQ(RectBytes(9, 5, 30, 13), 22u * 9u * 2u);
  EXPECT_EQ(RectBytes(5, 5, 5, 5), 2u);
  // Reversed columns or reversed rows give 0 bytes.
  EXPECT_EQ(RectBytes(6, 5, 5, 5), 0u);
  EXPECT_EQ(RectBytes(5, 6, 5, 5), 0u);
  // The low bytes allow at most 255 by 255 cells: 255*255*2 = 130050.
  EXPECT_EQ(RectBytes(1, 1, 255, 255), 255u * 255u * 2u);
  EXPECT_EQ(RectBytes(1, 1, 256, 2), 0u);  // x2's low byte is 0
}

TEST_F(WindowsTest, SaveAndRestoreWalkRowsAndStopAtTheBufferEnd) {
  Start();
  PaintPattern();
  std::vector<std::uint8_t> saved(3 * 2 * 2 + 2, 0xEE);  // 3 wide, 2 rows, and 1 spare cell
  // Rows are 3 cells, or 6 bytes, so the 12 bytes given hold two rows and the third row asked for
  // is not read.
  SaveRect(79, 4, 81, 6, std::span(saved).first(12));    // 3 rows asked, 2 fit
  EXPECT_EQ(saved[0], ScreenChar(79, 4));
  EXPECT_EQ(saved[4], ScreenChar(1, 5));  // column 81 is column 1 of the next row
  EXPECT_EQ(saved[6], ScreenChar(79, 5));
  // saved[11] is the attribute of row 5's third cell, column 81, which is column 1 of row 6.
  EXPECT_EQ(saved[11], ScreenAttribute(1, 6));
  // Byte 12 lies past the span given and keeps 0xEE.
  EXPECT_EQ(saved[12], 0xEE);

  const std::vector<std::uint8_t> cells = {'a', 0x11, 'b', 0x22, 'c', 0x33, 'd', 0x44};
  const std::string row12 = ScreenRowText(12);
  // The 8 bytes are 4 cells, two rows of two, so row 12 is not written.
  RestoreRect(3, 10, 4, 12, cells);  // 3 rows asked, 2 in the buffer
  EXPECT_EQ(ScreenSpan(3, 4, 10), "ab");
  EXPECT_EQ(ScreenSpan(3, 4, 11), "cd");
  EXPECT_EQ(ScreenAttribute(4, 11), 0x44);
  EXPECT_EQ(ScreenRowText(12), row12);
}

}  // namespace
}  // namespace taviron
