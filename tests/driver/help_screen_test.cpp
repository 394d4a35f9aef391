/*
 * Runs the program with "/?" and checks the help screen it leaves: every row's text and every
 * cell's attribute, on 25, 43 and 50 rows and on colour, monochrome and black-and-white displays.
 * kLines holds the expected rows 3 to 22 in order, TextOf supplies kAuthorText for the row whose
 * text is empty, and ShowHelp sets the adapter, mode and rows before each run and requires exit
 * code 250.
 */
#include <gtest/gtest.h>

#include <string>

#include "../run_screen.h"
#include "driver/driver_state.h"
#include "driver_fixture.h"
#include "pc/machine.h"

namespace taviron {
namespace {

// Rows 3 to 22: label, text and the text's colour number.
struct HelpLine {
  const char* label;
  const char* text;
  std::uint8_t colour;
};
// Twenty entries, one per row from 3 to 22; the colour number is only expected on colour displays.
constexpr HelpLine kLines[] = {
    {"Purpose:   ", "Displays a menu of up to 18 items", 10},
    {"Author:    ", "", 12},
    {"Format:    ", "TAVIRON [menu-file-name] [nnn] [save-file-name]", 11},
    {"Parms:     ", "Specify nnn to save & read last selection", 11},
    {"           ", "nnn is a save index from 0 to 255", 3},
    {"           ", "save-file-name is the file that holds up to 256 saves", 3},
    {"           ", "Program can continue if create or read of save file fails", 4},
    {"Defaults:  ", "menu-file-name = TAVIRON.MNU", 11},
    {"           ", "save-file-name = TAVIRON.SAV", 11},
    {"Menu File: ", "Line 1    Menu heading", 7},
    {"           ", "Line 2+   Menu lines", 7},
    {"           ", "Note:     Lines starting with ; are ignored", 7},
    {"Returns:   ", "1 - 18 depending on menu selection", 13},
    {"           ", "200    if user pressed Esc in menu", 13},
    {"           ", "250    for help request (this display)", 13},
    {"           ", "255    for program error", 13},
    {"Notes:     ", "If the menu contains 10 or fewer entries, function keys are", 7},
    {"           ", "enabled and the lines marked accordingly.  The final line of", 7},
    {"           ", "menu should always be Quit; it is not recorded in the save", 7},
    {"           ", "file if it is selected.", 7},
};

std::string TextOf(const HelpLine& line) { return line.text[0] != '\0' ? line.text : kAuthorText; }

class HelpScreenTest : public DriverTest {
 protected:
  // A new host per run, since the recording host keeps every screen of the run it served.
  void ShowHelp(Adapter adapter, std::uint8_t mode, std::uint8_t rows) {
    config_.adapter = adapter;
    config_.video_mode = mode;
    config_.rows = rows;
    NewHost();
    ASSERT_EQ(Run({"/?"}), 250);
  }
};

TEST_F(HelpScreenTest, FixedTextsFitTheirPlaces) {
  // With the 20 characters of the title around it, a notice of at most 56 characters keeps the
  // title within 80 columns.
  EXPECT_LE(std::string(NoticeText).size(), 56u);
  EXPECT_NE(std::string(NoticeText).find("TAVIRON"), std::string::npos);
  // Three blanks, an 11-character label and these 66 characters fill the author's row exactly to
  // column 80.
  EXPECT_EQ(std::string(kAuthorText).size(), 66u);
}

TEST_F(HelpScreenTest, EveryRowHoldsItsLabelAndText) {
  const std::string title = std::string(" TAVIRON v1.31B -- ") + NoticeText + " ";
  for (const int rows : {25, 43, 50}) {
    ShowHelp(Adapter::kVga, 3, static_cast<std::uint8_t>(rows));
    // Any odd blank goes to the right of the title.
    const std::size_t left_blanks = (80 - title.size()) / 2;
    EXPECT_EQ(
        ScreenRowText(1, EndedMachine()),
        std::string(left_blanks, ' ') + title + std::string(80 - left_blanks - title.size(), ' '));
    EXPECT_EQ(ScreenRowText(2, EndedMachine()), std::string(80, ' '));
    int row = 3;
    for (const HelpLine& line : kLines) {
      const std::string text = "   " + std::string(line.label) + TextOf(line);
      EXPECT_EQ(ScreenRowText(row, EndedMachine()), text + std::string(80 - text.size(), ' '))
          << row;
      ++row;
    }
    for (; row <= rows; ++row)
      EXPECT_EQ(ScreenRowText(row, EndedMachine()), std::string(80, ' ')) << row;
    // The author's line ends at column 80, the cursor wrapped to the next row
    // by itself, and the help ends with the cursor on row 23.
    EXPECT_EQ(ScreenChar(80, 4, EndedMachine()), static_cast<std::uint8_t>(kAuthorText[65]));
    // The cursor fields count from 0, hence the + 1.
    EXPECT_EQ(EndedMachine().cursor_row + 1, 23);
    EXPECT_EQ(EndedMachine().cursor_column + 1, 1);
  }
}

TEST_F(HelpScreenTest, ColoursFollowTheDisplayPolicy) {
  const struct {
    const char* what;
    Adapter adapter;
    std::uint8_t mode;
    std::uint8_t title_attribute;
    bool colour;
  } cases[] = {
      {"colour", Adapter::kVga, 3, 0x1F, true},
      {"monochrome adapter", Adapter::kMda, 7, 0x0F, false},
      {"black and white mode", Adapter::kCga, 2, 0x0F, false},
  };
  for (const auto& c : cases) {
    ShowHelp(c.adapter, c.mode, 25);
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(ScreenAttribute(column, 1, EndedMachine()), c.title_attribute)
          << c.what << " column " << column;
    }
    int row = 3;
    for (const HelpLine& line : kLines) {
      // The monochrome adapter and the black-and-white mode both show every text in 0x07 and the
      // title in 0x0F, where colour gives each row its own number and the title 0x1F.
      const std::uint8_t text_attribute = c.colour ? line.colour : 0x07;
      // Columns 4 to 14 hold the 11-character label, always in 0x0F.
      for (int column = 4; column <= 14; ++column) {
        ASSERT_EQ(ScreenAttribute(column, row, EndedMachine()), 0x0F) << c.what << " row " << row;
      }
      // The text runs from column 15 to 14 + its length; the blanks after it are not checked.
      const int last = 14 + static_cast<int>(TextOf(line).size());
      for (int column = 15; column <= last; ++column) {
        ASSERT_EQ(ScreenAttribute(column, row, EndedMachine()), text_attribute)
            << c.what << " row " << row;
      }
      ++row;
    }
  }
}

}  // namespace
}  // namespace taviron
