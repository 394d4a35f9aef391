/*
 * Checks the rectangle and text drawing routines on a fresh virtual PC by reading the video buffer
 * back cell by cell. Each fixture test calls Start before any drawing. Most then paint a known
 * pattern, so that cells a routine must leave alone can be compared with copies taken before the
 * call. Attributes are checked as bytes, with the background in the high nibble and the foreground
 * in the low one, so white on blue reads 0x1F. The last tests compare whole video-memory
 * snapshots: across adapters, one of which waits for retrace on every cell, and across corners far
 * off the screen.
 */
#include "screen/boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../run_screen.h"
#include "screen_test_support.h"

namespace taviron {
namespace {

using BoxesTest = ScreenTest;

// Builds the expected text of a run: count copies of one byte, as chars so that it compares with
// ScreenText views and screen rows.
std::string Repeat(int count, std::uint8_t character) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(character));
}

TEST(CharRunTest, CountsOutsideOneToEightyGiveOneCopy) {
  // Counts are taken by their low byte before the 1-to-80 check: 256+5 keeps 5 and -256+7 keeps 7.
  // A count of -1 reads as 255 and, like 0 and 81, falls back to one copy.
  for (const auto& [count, length] : {std::pair{0, 1},
                                      {1, 1},
                                      {80, 80},
                                      {81, 1},
                                      {255, 1},
                                      {-1, 1},
                                      {256 + 5, 5},
                                      {-256 + 7, 7}}) {
    const ScreenText run = CharRun(count, 0xB0);
    EXPECT_EQ(run.View(), Repeat(length, 0xB0)) << count;
  }
  // The character is cut to its low byte too, so 'x'+256 draws 'x'.
  EXPECT_EQ(CharRun(3, 'x' + 256).View(), "xxx");
}

TEST_F(BoxesTest, BlankRectCutsOnlyTheRightEdgeAndWritesOneBlankWhenReversed) {
  Start();
  PaintPattern();
  const std::string row3 = ScreenRowText(3);
  // The right edge 200 is cut to 80, so rows 1 and 2 become 80 blanks in yellow on blue, 0x1E, and
  // row 3 below keeps the pattern.
  BlankRect(1, 1, 200, 2, kYellow, kBlue);
  for (int row : {1, 2}) {
    EXPECT_EQ(ScreenRowText(row), Repeat(80, ' '));
    EXPECT_EQ(AttributeSpan(1, 80, row), std::vector<std::uint8_t>(80, 0x1E));
  }
  EXPECT_EQ(ScreenRowText(3), row3);

  const std::string row6 = ScreenRowText(6);
  BlankRect(10, 4, 5, 5, kWhite, kRed);  // x2 < x1: one blank at x1 on each row
  for (int row : {4, 5}) {
    EXPECT_EQ(ScreenChar(10, row), ' ');
    EXPECT_EQ(ScreenAttribute(10, row), 0x4F);
    // The pattern's characters run from '!' upward and never include a blank, so any blank at
    // columns 9 or 11 would mean the rectangle spread.
    EXPECT_NE(ScreenChar(11, row), ' ');
    EXPECT_NE(ScreenChar(9, row), ' ');
  }
  BlankRect(1, 6, 80, 5, kWhite, kRed);  // y1 > y2: nothing
  EXPECT_EQ(ScreenRowText(6), row6);
}

TEST_F(BoxesTest, DoubleFrameIsDrawnCellForCellAndLeavesTheInterior) {
  Start();
  PaintPattern();
  const std::string row5 = ScreenRowText(5);
  const std::string row6 = ScreenRowText(6);
  // The frame covers columns 10 to 20, so each horizontal edge has 9 fill characters between its
  // corners, all in 0x1F.
  DrawFrame(10, 5, 20, 8, kWhite, kBlue, 2);
  EXPECT_EQ(ScreenSpan(10, 20, 5), FrameRow('\xC9', '\xCD', 9, '\xBB'));
  for (int row : {6, 7}) {
    EXPECT_EQ(ScreenChar(10, row), 0xBA);
    EXPECT_EQ(ScreenChar(20, row), 0xBA);
    EXPECT_EQ(AttributeSpan(10, 10, row), std::vector<std::uint8_t>{0x1F});
  }
  // Only the border is written: columns 11 to 19 of row 6 still match the pattern's characters at
  // string positions 10 to 18.
  EXPECT_EQ(ScreenSpan(11, 19, 6), row6.substr(10, 9));
  EXPECT_EQ(ScreenSpan(10, 20, 8), FrameRow('\xC8', '\xCD', 9, '\xBC'));
  EXPECT_EQ(AttributeSpan(10, 20, 8), std::vector<std::uint8_t>(11, 0x1F));
  // The cells left and right of the top edge keep the pattern.
  EXPECT_EQ(ScreenSpan(1, 9, 5), row5.substr(0, 9));
  EXPECT_EQ(ScreenSpan(21, 80, 5), row5.substr(20));
}

TEST_F(BoxesTest, EveryStyleHasItsCorners) {
  struct Case {
    int style;
    std::string top, middle, bottom;  // a frame 4 wide and 3 high
  };
  for (const Case& c : {
           // Styles 0 to 4 have their own border characters. Any other style uses its low byte for
           // every border cell, so 7 and '*' draw themselves, 256 draws byte 0 and 256+'#' draws
           // '#'.
           Case{0, "    ", "    ", "    "},
           Case{1, "\xDA\xC4\xC4\xBF", "\xB3  \xB3", "\xC0\xC4\xC4\xD9"},
           Case{2, "\xC9\xCD\xCD\xBB", "\xBA  \xBA", "\xC8\xCD\xCD\xBC"},
           Case{3, "\xD6\xC4\xC4\xB7", "\xBA  \xBA", "\xD3\xC4\xC4\xBD"},
           Case{4, "\xD5\xCD\xCD\xB8", "\xB3  \xB3", "\xD4\xCD\xCD\xBE"},
           Case{7, "\x07\x07\x07\x07", "\x07  \x07", "\x07\x07\x07\x07"},
           Case{'*', "****", "*  *", "****"},
           Case{256, std::string(4, '\0'), std::string("\0  \0", 4), std::string(4, '\0')},
           Case{256 + '#', "####", "#  #", "####"},
       }) {
    SCOPED_TRACE(c.style);
    Start();
    // Blanks the screen first, so every cell a style writes shows against spaces.
    BlankRect(1, 1, 80, 25, kLightGrey, kBlack);
    DrawFrame(3, 2, 6, 4, kLightGrey, kBlack, c.style);
    EXPECT_EQ(ScreenSpan(3, 6, 2), c.top);
    EXPECT_EQ(ScreenSpan(3, 6, 3), c.middle);
    EXPECT_EQ(ScreenSpan(3, 6, 4), c.bottom);
  }
}

TEST_F(BoxesTest, NarrowAndFlatFramesShowTheCellsWrittenLast) {
  Start();
  BlankRect(1, 1, 80, 25, kLightGrey, kBlack);
  DrawFrame(5, 2, 6, 5, kLightGrey, kBlack, 1);  // two columns: corners only
  // The cells beside the frame stay blank: nothing spills left or right of columns 5 and 6.
  EXPECT_EQ(ScreenSpan(4, 7, 2), " \xDA\xBF ");
  EXPECT_EQ(ScreenSpan(4, 7, 3), " \xB3\xB3 ");
  EXPECT_EQ(ScreenSpan(4, 7, 5), " \xC0\xD9 ");

  DrawFrame(10, 8, 14, 8, kLightGrey, kBlack, 2);  // one row: the bottom edge wins
  EXPECT_EQ(ScreenSpan(10, 14, 8), "\xC8\xCD\xCD\xCD\xBC");
  // The row below a one-row frame is untouched, so nothing is drawn under y2.
  EXPECT_EQ(ScreenRowText(9), Repeat(80, ' '));

  // With x1 equal to x2 the right corners land on the left ones. The top and bottom edges still
  // put one horizontal at column 21, right of the frame, as the expected spans show.
  DrawFrame(20, 10, 20, 12, kLightGrey, kBlack, 1);  // one column: right corners win
  EXPECT_EQ(ScreenSpan(20, 21, 10), "\xBF\xC4");
  EXPECT_EQ(ScreenChar(20, 11), 0xB3);
  EXPECT_EQ(ScreenSpan(20, 21, 12), "\xD9\xC4");
}

TEST_F(BoxesTest, PanelBlanksTheInteriorInTheFrameColours) {
  Start();
  PaintPattern();
  const std::string row7 = ScreenRowText(7);
  // Black on cyan gives 0x30, which is used for both the border and the blanked interior of rows 4
  // and 5.
  DrawPanel(30, 3, 40, 6, kBlack, kCyan, 1);
  EXPECT_EQ(ScreenSpan(30, 40, 3), FrameRow('\xDA', '\xC4', 9, '\xBF'));
  for (int row : {4, 5}) {
    EXPECT_EQ(ScreenSpan(30, 40, row), FrameRow('\xB3', ' ', 9, '\xB3'));
    EXPECT_EQ(AttributeSpan(30, 40, row), std::vector<std::uint8_t>(11, 0x30));
  }
  EXPECT_EQ(ScreenSpan(30, 40, 6), FrameRow('\xC0', '\xC4', 9, '\xD9'));
  // Row 7, below the panel, keeps the pattern.
  EXPECT_EQ(ScreenRowText(7), row7);
}

TEST_F(BoxesTest, CentredTextsLeaveAnOddSurplusOnTheRight) {
  struct Case {
    int left, right;
    std::string text;
    int first_column;
  };
  for (const Case& c : {
           // In columns 1 to 10, "fives" has 5 spare columns, 2 of which go left, so it starts at
           // column 3. "four" has 6 spare, 3 go left, so it starts at 4. A text as wide as the
           // span or wider starts at its left column.
           Case{1, 10, "fives", 3}, Case{1, 10, "ten chars!", 1},
           Case{1, 10, "twelve chars", 1},                  // not cut: runs to column 12
           Case{1, 10, "four", 4}, Case{1, 11, "four", 4},  // 7 spare: 3 left, 4 right
           Case{20, 20, "x", 20}, Case{30, 20, "x", 30},  // reversed columns: from the left column
       }) {
    SCOPED_TRACE(c.text);
    Start();
    BlankRect(1, 1, 80, 25, kLightGrey, kBlack);
    PutCentred(c.left, c.right, 4, kYellow, kRed, ShortString<255>(c.text));
    // The last column is first + length - 1; for "fives" that is 3 + 5 - 1 = 7.
    const int last = c.first_column + static_cast<int>(c.text.size()) - 1;
    EXPECT_EQ(ScreenSpan(c.first_column, last, 4), c.text);
    // The cells just before and after the text stay blank, and the text itself is yellow on red,
    // 0x4E.
    EXPECT_EQ(ScreenChar(c.first_column - 1, 4), ' ');
    EXPECT_EQ(ScreenChar(last + 1, 4), ' ');
    EXPECT_EQ(AttributeSpan(c.first_column, last, 4),
              std::vector<std::uint8_t>(c.text.size(), 0x4E));
  }
}

TEST_F(BoxesTest, PutColouredComposesTheAttribute) {
  Start();
  // Starting at column 78, "wrap" fills columns 78 to 80, and its last letter goes to column 1 of
  // row 11 in light cyan on magenta, 0x5B.
  PutColoured(78, 10, kLightCyan, kMagenta, "wrap");
  EXPECT_EQ(ScreenSpan(78, 80, 10) + ScreenSpan(1, 1, 11), "wrap");
  EXPECT_EQ(ScreenAttribute(1, 11), 0x5B);
}

TEST_F(BoxesTest, RecolourKeepsCharactersAndFillWritesBoth) {
  Start();
  PaintPattern();
  const std::string row2 = ScreenRowText(2);
  const std::string row3 = ScreenRowText(3);
  // Recolouring columns 5 to 9 of rows 2 and 3 changes only attributes, to white on green, 0x2F;
  // the characters of both rows stay as painted.
  RecolourRect(5, 2, 9, 3, kWhite, kGreen);
  EXPECT_EQ(ScreenRowText(2), row2);
  EXPECT_EQ(ScreenRowText(3), row3);
  EXPECT_EQ(AttributeSpan(5, 9, 3), std::vector<std::uint8_t>(5, 0x2F));
  EXPECT_NE(ScreenAttribute(4, 3), 0x2F);
  EXPECT_NE(ScreenAttribute(10, 3), 0x2F);

  // Fill writes character 176 and light grey on black, 0x07, into every cell of the 80 by 25
  // screen.
  FillRect(1, 1, 80, 25, kLightGrey, kBlack, 176);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(ScreenRowText(row), Repeat(80, 176));
    EXPECT_EQ(AttributeSpan(1, 80, row), std::vector<std::uint8_t>(80, 0x07));
  }
}

TEST_F(BoxesTest, FillOnCgaMakesTwoPassesWithOneWaitPerCell) {
  Start(kCgaMachine);
  FillRect(1, 1, 80, 2, kLightGrey, kBlue, '.');
  // Rows 1 and 2 hold 160 cells, and the log counts 320 buffer accesses. Each cell is touched once
  // in each pass, every access inside retrace with interrupts off.
  EXPECT_EQ(Pc().video_log.buffer_accesses, 2u * 160u);  // two passes over 160 cells
  EXPECT_EQ(Pc().video_log.accesses_outside_retrace, 0u);
  EXPECT_EQ(Pc().video_log.accesses_with_interrupts_on, 0u);
  EXPECT_EQ(ScreenRowText(2), Repeat(80, '.'));
  // Light grey on blue gives 0x17, checked on the last cell written.
  EXPECT_EQ(ScreenAttribute(80, 2), 0x17);
}

// Shapes drawn on an adapter that waits for retrace and on one that does not
// must give the same screen, to the last attribute.
TEST_F(BoxesTest, SameDrawingGivesTheSameScreenOnEveryColourAdapter) {
  // One drawing with every routine, including a right edge past 80 and a two-column frame, run
  // unchanged on each adapter.
  const auto draw = [] {
    FillRect(1, 1, 80, 25, kLightGrey, kBlue, 177);
    DrawPanel(5, 3, 60, 20, kWhite, kRed, 3);
    PutCentred(5, 60, 3, kYellow, kRed, " Heading ");
    BlankRect(70, 22, 200, 24, kBlack, kLightGrey);
    RecolourRect(6, 10, 59, 10, kBlack, kCyan);
    DrawFrame(75, 5, 76, 6, kGreen, kBlack, 4);
  };
  std::vector<std::vector<std::uint8_t>> screens;
  for (const MachineConfig& config : {kVgaMachine, kCgaMachine, kEgaMachine}) {
    Start(config);
    draw();
    screens.push_back(VideoSnapshot());
  }
  EXPECT_EQ(screens[1], screens[0]);
  EXPECT_EQ(screens[2], screens[0]);
}

// Far-off corners wrap inside the adapter's 64 KiB segment: the rest of video
// memory (the other adapter's part) is never written.
TEST_F(BoxesTest, ShapesFarOffTheScreenStayInsideTheSegment) {
  struct Case {
    int x1, y1, x2, y2;
  };
  struct Segment {
    MachineConfig config;
    std::size_t first, end;  // bytes of video memory outside the adapter's segment
  };
  for (const Case& c :
       {Case{0, 0, 0, 0}, Case{-5, -5, 300, 3}, Case{250, 250, 255, 255}, Case{70000, 1, 70010, 2},
        Case{1, -32768, 80, 32767}, Case{32767, 32767, -32768, -32768}}) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    // The snapshot starts at segment B000h, so the colour segment B800h begins 0x8000 bytes in and
    // its 64 KiB end at 0x18000; only bytes 0 to 0x8000 lie outside it. The mono segment covers
    // bytes 0 to 0x10000, which leaves 0x10000 to 0x18000 outside it.
    for (const Segment& segment :
         {Segment{kVgaMachine, 0x0000, 0x8000}, Segment{kMonoMachine, 0x10000, 0x18000}}) {
      Start(segment.config);
      const std::vector<std::uint8_t> before = VideoSnapshot();
      // Every routine runs on the same corners, so any one of them writing outside its segment
      // fails the comparison.
      FillRect(c.x1, c.y1, c.x2, c.y2, kWhite, kBlue, '#');
      DrawPanel(c.x1, c.y1, c.x2, c.y2, kWhite, kBlue, 1);
      RecolourRect(c.x1, c.y1, c.x2, c.y2, kWhite, kBlue);
      PutCentred(c.x1, c.x2, c.y1, kWhite, kBlue, "text");
      const std::vector<std::uint8_t> after = VideoSnapshot();
      const auto first = static_cast<std::ptrdiff_t>(segment.first);
      const auto end = static_cast<std::ptrdiff_t>(segment.end);
      // Only the bytes outside the segment are compared; inside it, whatever the wrapped shapes
      // wrote is allowed.
      EXPECT_TRUE(std::equal(before.begin() + first, before.begin() + end, after.begin() + first));
    }
  }
}

}  // namespace
}  // namespace taviron
