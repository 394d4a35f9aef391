/*
 * Tests the console's line output on the screen of a machine that each case restarts with Start.
 * Each test sets centring or the margin, places the cursor and writes, then reads back cells,
 * attributes and the cursor: where text starts and wraps on an 80-column row, when a line end is
 * added, how coloured backgrounds end, and how BeginTextScreen places a block and draws its frame
 * once.
 */
#include "console/line_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../run_screen.h"
#include "console_fixture.h"

namespace taviron {
namespace {

using LineOutputTest = ConsoleTest;

const std::string kDigits80 = [] {
  std::string text;
  for (int i = 0; i < 80; ++i) text += static_cast<char>('0' + i % 10);
  return text;
}();

TEST_F(LineOutputTest, LineStartCentredOrAtTheMargin) {
  struct Case {
    bool centring;
    std::uint8_t margin;
    std::string text;
    int first_column;         // where the text starts on row 5
    int end_column, end_row;  // the cursor afterwards
  };
  // Centred text starts at (80 - length) / 2 + 1, so ten characters start at 36 and end at 46, one
  // starts at 40, none at 41. Otherwise text starts at margin + 1, so margin 3 puts 80 characters
  // in columns 4 to 80 and then 1 to 3 of row 6.
  const std::vector<Case> cases = {
      {true, 0, "0123456789", 36, 46, 5},
      {true, 0, kDigits80, 1, 1, 6},
      {true, 0, "", 41, 41, 5},
      {true, 0, "0", 40, 41, 5},
      {false, 0, "0123456789", 1, 11, 5},
      {false, 3, "0123456789", 4, 14, 5},
      {false, 3, kDigits80, 4, 4, 6},            // its last three characters wrap
      {false, 0, kDigits80 + "extra", 1, 1, 6},  // cut to 80
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.centring << " margin " << int{c.margin} << " length " << c.text.size());
    Start();
    SetCentring(c.centring);
    ConsoleServices().LeftMargin = c.margin;
    ConsoleGoTo(1, 5);
    WriteAligned(ScreenText(c.text));
    EXPECT_EQ(ConsoleColumn(), c.end_column);
    EXPECT_EQ(ConsoleRow(), c.end_row);
    const std::string written = c.text.substr(0, 80);
    std::string shown;
    for (std::size_t i = 0; i < written.size(); ++i) {
      // Counts cells on from column 1 of row 5: with margin 3, i = 79 is cell 82, which is column
      // 3 of row 6.
      const int cell = c.first_column - 1 + static_cast<int>(i);
      shown += static_cast<char>(ScreenChar(cell % 80 + 1, 5 + cell / 80));
    }
    EXPECT_EQ(shown, written);
    EXPECT_EQ(ScreenChar(1, 7), ' ');  // nothing spilled past the text
  }
}

// Only the first piece is centred: "Label:" has six characters, so it starts at (80 - 6) / 2 + 1 =
// 38, and " text" follows from column 44 in its own colour.
TEST_F(LineOutputTest, TextAfterAPieceFollowsOnTheSameLine) {
  Start();
  SetCentring(true);
  ConsoleGoTo(1, 3);
  WriteColoured(15, "Label:");
  WriteColouredLine(7, " text");
  EXPECT_EQ(ScreenSpan(38, 48, 3), "Label: text");
  EXPECT_EQ(ScreenAttribute(38, 3), 0x0F);
  EXPECT_EQ(ScreenAttribute(44, 3), 0x07);
  EXPECT_EQ(ConsoleColumn(), 1);
  EXPECT_EQ(ConsoleRow(), 4);
}

TEST_F(LineOutputTest, LineEndsOnlyWhenTheCursorIsNotAtColumnOne) {
  Start();
  ConsoleGoTo(1, 2);
  WriteColouredLine(7, ScreenText(kDigits80));  // ends at column 1 of the next row by itself
  EXPECT_EQ(ConsoleRow(), 3);
  EXPECT_EQ(ConsoleColumn(), 1);
  EndLine();
  EXPECT_EQ(ConsoleRow(), 3);
  BlankLine();  // at column 1: one line end
  EXPECT_EQ(ConsoleRow(), 4);
  // After "x" the cursor is past column 1, so BlankLine ends that row and adds a blank one, moving
  // from row 4 to row 6.
  WriteAligned("x");
  BlankLine();  // elsewhere: two
  EXPECT_EQ(ConsoleRow(), 6);
  EXPECT_EQ(ConsoleColumn(), 1);
  WriteOnColourLine(14, 4, "y");
  WriteBarLine(14, 4, "z");
  EXPECT_EQ(ConsoleRow(), 8);
}

TEST_F(LineOutputTest, OnColourAndBarSetTheBackgroundBackToBlack) {
  for (const bool mono : {false, true}) {
    SCOPED_TRACE(mono ? "monochrome" : "colour");
    Start(mono ? kMonochrome : MachineConfig{});
    // The high four bits are the background, so colour 14 on 4 gives 0x4E; afterwards the console
    // keeps foreground 14 on black, 0x0E.
    const std::uint8_t on = mono ? 0x7F : 0x4E;
    const std::uint8_t after = mono ? 0x0F : 0x0E;
    ConsoleGoTo(1, 2);
    WriteOnColour(14, 4, "ab");
    EXPECT_EQ(ScreenAttribute(1, 2), on);
    EXPECT_EQ(ScreenAttribute(3, 2), 0x07);  // only the text is coloured
    EXPECT_EQ(TextConsole().attribute, after);
    ConsoleGoTo(1, 4);
    WriteBar(14, 4, "cd");
    EXPECT_EQ(ScreenSpan(1, 3, 4), "cd ");
    EXPECT_EQ(ScreenAttribute(1, 4), on);
    EXPECT_EQ(ScreenAttribute(80, 4), on);  // the bar reaches column 80
    EXPECT_EQ(ScreenAttribute(1, 5), 0x07);
    EXPECT_EQ(TextConsole().attribute, after);
  }
}

TEST_F(LineOutputTest, BeginTextScreenPlacesTheBlock) {
  struct Case {
    Adapter adapter;
    std::uint8_t rows, width, lines;
    int first_row;
    bool centring;
    std::uint8_t margin;
  };
  // The first row is 1 + (rows - lines) / 2, so seven lines start on row 10, 19 or 22 for 25, 43
  // or 50 rows, and more lines than rows give row 1. Width 0 centres; a narrower width sets the
  // margin to (80 - width) / 2, giving 3 for 74 and 39 for 1, while widths 80 and 200 give 0.
  const std::vector<Case> cases = {
      {Adapter::kVga, 25, 0, 7, 10, true, 0},    {Adapter::kEga, 43, 0, 7, 19, true, 0},
      {Adapter::kVga, 50, 0, 7, 22, true, 0},    {Adapter::kVga, 25, 74, 25, 1, false, 3},
      {Adapter::kVga, 50, 74, 0, 1, false, 3},   {Adapter::kVga, 25, 80, 1, 13, false, 0},
      {Adapter::kVga, 25, 1, 24, 1, false, 39},  {Adapter::kVga, 25, 0, 30, 1, true, 0},
      {Adapter::kVga, 25, 200, 2, 12, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << int{c.rows} << " rows, width " << int{c.width} << ", lines " << int{c.lines});
    Start({.adapter = c.adapter, .rows = c.rows, .start_attribute = 0x1E});
    // Centring and the cursor start out the other way, so each expectation shows BeginTextScreen
    // set them.
    SetCentring(!c.centring);
    ConsoleGoTo(30, 20);
    BeginTextScreen(c.width, c.lines);
    EXPECT_EQ(ConsoleRow(), c.first_row);
    EXPECT_EQ(ConsoleColumn(), 1);
    EXPECT_EQ(ConsoleServices().Centring, c.centring);
    EXPECT_EQ(ConsoleServices().LeftMargin, c.margin);
    EXPECT_EQ(ScreenAttribute(80, c.rows), 0x0E);  // cleared on black
  }
}

TEST_F(LineOutputTest, FrameIsDrawnOnceAfterFrameColourIsSet) {
  for (const std::uint8_t rows : {std::uint8_t{25}, std::uint8_t{50}}) {
    Start({.rows = rows});
    ConsoleServices().FrameColour = 4;
    BeginTextScreen(0, 7);
    // FrameColour drops to -1 once the frame is drawn, so the second BeginTextScreen draws none
    // and its clear blanks the corners.
    EXPECT_EQ(ConsoleServices().FrameColour, -1);
    EXPECT_EQ(ConsoleRow(), 1 + (rows - 7) / 2);  // the frame does not move the cursor
    EXPECT_EQ(ScreenChar(1, 1), 0xDA);
    EXPECT_EQ(ScreenChar(80, 1), 0xBF);
    EXPECT_EQ(ScreenChar(1, rows), 0xC0);
    EXPECT_EQ(ScreenChar(80, rows), 0xD9);
    EXPECT_EQ(ScreenChar(40, rows), 0xC4);
    EXPECT_EQ(ScreenChar(1, 12), 0xB3);
    EXPECT_EQ(ScreenAttribute(80, rows), 0x04);
    EXPECT_EQ(ScreenChar(40, 12), ' ');
    BeginTextScreen(0, 7);
    EXPECT_EQ(ScreenChar(1, 1), ' ');
    EXPECT_EQ(ScreenChar(80, rows), ' ');
  }
}

}  // namespace
}  // namespace taviron
