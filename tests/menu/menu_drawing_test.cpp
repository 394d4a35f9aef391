#include "menu/menu_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../run_screen.h"
#include "menu_test_support.h"
#include "pc/machine.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace taviron {
namespace {

constexpr char kBackdrop = '\xB0';
constexpr std::uint8_t kBackdropAttribute = 0x16;  // brown on blue
constexpr char kMarker = '\x10';
constexpr std::uint8_t kBoxShadowAttribute = 0x03;     // the normal foreground, cyan, on black
constexpr std::uint8_t kWindowShadowAttribute = 0x08;  // a pop-up window's: dark grey on black

class MenuDrawingTest : public MenuTest {
 protected:
  // Backdrop, layout and drawing as a run does them; choice is the topic to
  // highlight first.
  static MenuRun Drawn(const MenuDefinition& menu, int choice = 1) {
    DrawBackdrop();
    MenuRun run = LaidOut(menu);
    run.Choice = static_cast<std::int16_t>(choice);
    DrawMenu(run);
    return run;
  }

  // The five-line menu: both headings, lines of 20 characters with prefixes.
  static MenuDefinition FiveLineMenu() {
    std::vector<std::string> topics;
    for (char c = 'a'; c <= 'e'; ++c) topics.push_back(std::string(16, c));
    MenuDefinition menu = MenuOf(topics);
    menu.Heading1 = "Main Menu";
    return menu;
  }
};

char CharAt(int column, int row) { return static_cast<char>(ScreenChar(column, row)); }

// Columns first..last of a row: each holds the character with the attribute.
struct Span {
  int first, last, row;
  char character;
  std::uint8_t attribute;
};

void ExpectSpans(const std::vector<Span>& spans, int row_offset = 0) {
  for (const Span& s : spans) {
    for (int column = s.first; column <= s.last; ++column) {
      SCOPED_TRACE(testing::Message() << "column " << column << " row " << s.row);
      EXPECT_EQ(CharAt(column, s.row + row_offset), s.character);
      EXPECT_EQ(ScreenAttribute(column, s.row + row_offset), s.attribute);
    }
  }
}

TEST_F(MenuDrawingTest, FiveLineMenuCellForCell) {
  const MenuRun run = Drawn(FiveLineMenu());
  ASSERT_EQ(run.PickWidth, 20);
  ExpectSpans({
      {25, 25, 7, '\xDA', 0x12},
      {26, 54, 7, '\xC4', 0x12},
      {55, 55, 7, '\xBF', 0x12},
      {25, 25, 17, '\xC0', 0x12},
      {26, 54, 17, '\xC4', 0x12},
      {55, 55, 17, '\xD9', 0x12},
      {25, 25, 8, '\xB3', 0x12},
      {55, 55, 10, '\xB3', 0x12},
      {25, 25, 16, '\xB3', 0x12},
      {55, 55, 16, '\xB3', 0x12},
      {26, 35, 8, ' ', 0x13},
      {45, 54, 8, ' ', 0x13},
      {26, 54, 10, ' ', 0x13},
      {26, 54, 16, ' ', 0x13},
      {26, 28, 11, ' ', 0x13},
      {50, 54, 11, ' ', 0x13},
      {29, 29, 11, kMarker, 0x02},
      {29, 29, 12, ' ', 0x13},
      {29, 29, 15, ' ', 0x13},
      {34, 49, 11, 'a', 0x0F},
      {34, 49, 12, 'b', 0x13},
      {34, 49, 15, 'e', 0x13},
      {24, 24, 8, ' ', 0x03},
      {24, 24, 18, ' ', 0x03},
      {25, 53, 18, ' ', 0x03},
      {54, 55, 18, kBackdrop, kBackdropAttribute},
      {24, 24, 7, kBackdrop, kBackdropAttribute},
      {56, 56, 8, kBackdrop, kBackdropAttribute},
      {20, 60, 19, kBackdrop, kBackdropAttribute},
      {20, 60, 6, kBackdrop, kBackdropAttribute},
  });
  EXPECT_EQ(ScreenSpan(36, 44, 8), "Main Menu");
  EXPECT_EQ(ScreenAttribute(36, 8), 0x1F);
  EXPECT_EQ(ScreenSpan(30, 33, 13), "F3  ");
  // The default second heading is wider than the area: it starts at its left column.
  EXPECT_EQ(ScreenSpan(25, 61, 9), MenuEngine().MenuDefaults.Heading2.Str());
  EXPECT_EQ(ScreenAttribute(61, 9), 0x1F);
}

// Every cell of a 50-row screen from row 13 on shows what the 25-row screen
// showed twelve rows higher; the rows above are backdrop.
TEST_F(MenuDrawingTest, FiftyRowScreenDrawsTwelveRowsLower) {
  Drawn(FiveLineMenu());
  std::vector<std::string> chars;
  std::vector<std::vector<std::uint8_t>> attributes;
  for (int row = 1; row <= 25; ++row) {
    chars.push_back(ScreenRowText(row));
    attributes.emplace_back();
    for (int column = 1; column <= 80; ++column) {
      attributes.back().push_back(ScreenAttribute(column, row));
    }
  }
  Start({.rows = 50});
  ASSERT_EQ(ConsoleServices().ScreenRowOffset, 12);
  Drawn(FiveLineMenu());
  for (int row = 1; row <= 25; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(ScreenRowText(row + 12), chars[static_cast<std::size_t>(row - 1)]);
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(
          ScreenAttribute(column, row + 12),
          attributes[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]);
    }
  }
  for (int row : {1, 12, 38, 50}) EXPECT_EQ(ScreenRowText(row), std::string(80, kBackdrop));
}

TEST_F(MenuDrawingTest, PicksFillEachRowLeftToRight) {
  MenuDefinition menu = MenuOf({"a", "b", "c", "d", "e", "f"});
  menu.PicksPerLine = 2;
  const MenuRun run = Drawn(menu, 4);
  ASSERT_EQ(run.PickWidth, 5);
  struct Place {
    int line, column, row;
    bool highlighted;
  };
  const Place places[] = {{1, 34, 12, false}, {2, 40, 12, false}, {3, 34, 13, false},
                          {4, 40, 13, true},  {5, 34, 14, false}, {6, 40, 14, false}};
  for (const Place& p : places) {
    SCOPED_TRACE(p.line);
    EXPECT_EQ(ScreenSpan(p.column, p.column + 4, p.row),
              TopicPrefix(kFunctionKeyPrefix, p.line).Str() + char('a' + p.line - 1));
    EXPECT_EQ(CharAt(p.column - 1, p.row), p.highlighted ? kMarker : ' ');
    EXPECT_EQ(ScreenAttribute(p.column, p.row), p.highlighted ? 0x0F : 0x13);
  }
  EXPECT_EQ(run.HighlightLine, 4);
}

TEST_F(MenuDrawingTest, UnframedMenuStartsOnItsTopRow) {
  MenuDefinition menu = MenuOf(NumberedTopics(5));
  menu.BoxStyle = 0;
  menu.Heading2 = "Pick one";
  const MenuRun run = Drawn(menu);
  ASSERT_EQ(run.AreaLeftCol, 31);
  ASSERT_EQ(run.AreaTopRow, 9);
  ExpectSpans({{31, 49, 10, ' ', 0x13},  // under the heading: no frame anywhere
               {31, 35, 9, ' ', 0x13},
               {31, 33, 11, ' ', 0x13},
               {31, 49, 16, ' ', 0x13},
               {30, 30, 10, kBackdrop, kBackdropAttribute},  // no shadow either
               {31, 49, 17, kBackdrop, kBackdropAttribute}});
  EXPECT_EQ(ScreenSpan(36, 43, 9), "Pick one");
  EXPECT_EQ(CharAt(34, 11), kMarker);  // first pick row T + HeadingRows, text at L + M + 1
  EXPECT_EQ(ScreenSpan(35, 45, 11), "F1  Topic 1");
  EXPECT_EQ(ScreenSpan(35, 45, 15), "F5  Topic 5");
}

TEST_F(MenuDrawingTest, BarAndRuleStyle) {
  MenuDefinition menu = MenuOf(NumberedTopics(5));
  menu.BoxStyle = 5;
  menu.Heading1 = "One";
  menu.Heading2 = "Two";
  const MenuRun run = Drawn(menu);
  const int left = run.AreaLeftCol, top = run.AreaTopRow;
  const int right = run.RightCol, bottom = run.BottomRow;
  ASSERT_EQ(top, 7);
  ASSERT_EQ(bottom, 17);
  ExpectSpans({{left, right, top, '\xDF', 0x12},
               {left, right, top + 3, '\xC4', 0x12},
               {left, right, top + 4, ' ', 0x13},
               {left, right, bottom, ' ', 0x13},
               {left - 1, left - 1, top + 1, ' ', 0x03},
               {left, right - 2, bottom + 1, ' ', 0x03},
               {right - 1, right, bottom + 1, kBackdrop, kBackdropAttribute}});
  EXPECT_EQ(CharAt(left + (right - left + 1 - 3) / 2, top + 1), 'O');
  EXPECT_EQ(CharAt(left + (right - left + 1 - 3) / 2, top + 2), 'T');
  EXPECT_EQ(CharAt(left + run.Menu.Margin + 1, top + 5), kMarker);
}

TEST_F(MenuDrawingTest, LoneSecondHeadingTakesTheFirstHeadingRow) {
  struct Case {
    int box_style, heading_row;
    char left_of_heading;  // what the rest of the heading row shows
  };
  const Case cases[] = {{6, 1, ' '}, {1, 1, ' '}, {0, 0, ' '}, {5, 2, '\xC4'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box_style);
    MenuDefinition menu = MenuOf(NumberedTopics(3));
    menu.Heading2 = "Second";
    menu.BoxStyle = static_cast<std::uint8_t>(c.box_style);
    const MenuRun run = Drawn(menu);
    const int row = run.AreaTopRow + c.heading_row;
    const int start = run.AreaLeftCol + (run.RightCol - run.AreaLeftCol + 1 - 6) / 2;
    EXPECT_EQ(ScreenSpan(start, start + 5, row), "Second");
    EXPECT_EQ(CharAt(start - 1, row), c.left_of_heading);
    EXPECT_EQ(ScreenAttribute(start, row), 0x1F);
  }
}

TEST_F(MenuDrawingTest, FirstHighlightGoesToTheChosenTopicsLineOrLineOne) {
  struct Case {
    int choice, line;
  };
  // Topics 1, 2 (spacer 3, 4 dropped), 5: display lines 1, 2, 3 (spacer), 4.
  const Case cases[] = {{5, 4}, {2, 2}, {0, 1}, {99, 1}, {4, 1}, {3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    const MenuRun run = Drawn(MenuOf({"a", "b", "", "", "e"}), c.choice);
    EXPECT_EQ(run.HighlightLine, c.line);
    const int first_row = run.AreaTopRow + run.HeadingRows + 1;
    const int marker_column = run.AreaLeftCol + run.Menu.Margin + 1;
    for (int line = 1; line <= run.LineCount; ++line) {
      EXPECT_EQ(CharAt(marker_column, first_row + line - 1), line == c.line ? kMarker : ' ');
    }
  }
}

TEST_F(MenuDrawingTest, NoShadowAtTheLeftEdgeAndHeadingsStopAtColumn80) {
  MenuDefinition menu = MenuOf({"a", "b"});
  menu.LeftCol = 1;
  menu.Heading1 = ScreenText(std::string(60, 'H'));
  const MenuRun left_run = Drawn(menu);
  ASSERT_EQ(left_run.AreaLeftCol, 1);
  EXPECT_EQ(ScreenRowText(left_run.BottomRow + 1), std::string(80, kBackdrop));

  menu.LeftCol = 255;
  const MenuRun right_run = Drawn(menu);
  const int left = right_run.AreaLeftCol, row = right_run.AreaTopRow + 1;
  ASSERT_EQ(right_run.RightCol, 80);
  EXPECT_EQ(ScreenSpan(left, 80, row), std::string(static_cast<std::size_t>(81 - left), 'H'));
  EXPECT_EQ(CharAt(1, row + 1), kBackdrop);
}

// A pop-up menu drawn over the screen as the machine started (blanks in 07h):
// the area on columns 10..28 and logical rows top..bottom. Its window casts
// the shadow whenever the screen row below it exists, on 43 and 50 rows
// below logical row 25 too, and then saves the shadow's column and row.
TEST_F(MenuDrawingTest, PopUpShadowWheneverTheRowBelowIsOnTheScreen) {
  struct Case {
    int rows, top, bottom;
    bool shadow;
  };
  const Case cases[] = {{25, 10, 17, true},
                        {25, 18, 25, false},
                        {43, 18, 25, true},
                        {50, 10, 17, true},
                        {50, 18, 25, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, bottom " << c.bottom);
    Start({.rows = static_cast<std::uint8_t>(c.rows)});
    MenuDefinition menu = MenuOf(std::vector<std::string>(6, "Entry"));
    menu.Heading2 = "";
    menu.BoxStyle = 1;
    menu.LeftCol = 10;
    menu.TopRow = static_cast<std::uint8_t>(c.top);
    MenuEngine().PopUp = true;
    MenuRun run = LaidOut(menu);
    ASSERT_EQ(run.RightCol, 28);
    ASSERT_EQ(run.BottomRow, c.bottom);
    DrawMenu(run);
    const int below = c.bottom + ConsoleServices().ScreenRowOffset + 1;
    const std::uint8_t shadow_attribute = c.shadow ? kWindowShadowAttribute : 0x07;
    EXPECT_EQ(ScreenAttribute(9, below), shadow_attribute);
    EXPECT_EQ(ScreenAttribute(9, below - 7), shadow_attribute);
    EXPECT_EQ(ScreenAttribute(26, below), shadow_attribute);
    EXPECT_EQ(ScreenAttribute(27, below), 0x07);
    const WindowRecord& window = *Windows().WindowTable[0];
    EXPECT_EQ(window.x1, c.shadow ? 9 : 10);
    EXPECT_EQ(window.x2, 28);
    EXPECT_EQ(window.y2, c.shadow ? below : below - 1);
  }
}

// True when every cell of the screen outside the rectangle (1-based screen
// rows) still shows the backdrop.
testing::AssertionResult BackdropOutside(int x1, int y1, int x2, int y2) {
  for (int row = 1; row <= TextRowCount(); ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (column >= x1 && column <= x2 && row >= y1 && row <= y2) continue;
      if (CharAt(column, row) != kBackdrop) {
        return testing::AssertionFailure() << "column " << column << " row " << row;
      }
    }
  }
  return testing::AssertionSuccess();
}

// Video memory outside the displayed rows is the same in both snapshots.
testing::AssertionResult SameBeyondTheScreen(const std::vector<std::uint8_t>& before) {
  const std::size_t page = (DisplayedSegment() - kMonoSegment) * std::size_t{16};
  const std::size_t end = page + std::size_t{160} * TextRowCount();
  const auto& memory = Pc().video_memory;
  if (!std::equal(memory.begin(), memory.begin() + static_cast<std::ptrdiff_t>(page),
                  before.begin()) ||
      !std::equal(memory.begin() + static_cast<std::ptrdiff_t>(end), memory.end(),
                  before.begin() + static_cast<std::ptrdiff_t>(end))) {
    return testing::AssertionFailure() << "video memory outside the screen changed";
  }
  return testing::AssertionSuccess();
}

// The shadow on screen rows: with one, the column left of the area from its
// second row to the row below it and the row below from its left column to
// two columns before its right hold blanks in the attribute; without one they
// still show the backdrop. The cell left of the top row and the last two
// cells of the row below show the backdrop either way.
testing::AssertionResult ShadowIs(bool present, std::uint8_t attribute, int left, int top,
                                  int right, int bottom) {
  const auto cell_is = [&](int column, int row, bool shadow) {
    const bool shows = shadow
                           ? CharAt(column, row) == ' ' && ScreenAttribute(column, row) == attribute
                           : CharAt(column, row) == kBackdrop;
    if (shows) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "column " << column << " row " << row << " shows " << int{ScreenChar(column, row)}
           << " in " << int{ScreenAttribute(column, row)} << ", not the "
           << (shadow ? "shadow" : "backdrop");
  };
  const int last_row = std::min(bottom + 1, static_cast<int>(TextRowCount()));
  for (int row = top; left > 1 && row <= last_row; ++row) {
    if (auto result = cell_is(left - 1, row, present && row > top); !result) return result;
  }
  for (int column = left; bottom < TextRowCount() && column <= right; ++column) {
    if (auto result = cell_is(column, bottom + 1, present && column <= right - 2); !result) {
      return result;
    }
  }
  return testing::AssertionSuccess();
}

// Whatever the settings, on 25, 43 and 50 rows, nothing is drawn outside the
// area, its shadow column to the left and its shadow row below, and never
// below the last screen row; a pop-up menu's window puts everything back.
// Box styles 5 to 9 cast the shadow in the normal foreground on black, a
// pop-up window casts it in any style in dark grey, both only where its
// column and row are on the screen.
TEST_F(MenuDrawingTest, NothingIsDrawnOutsideTheAreaAndItsShadow) {
  for (int rows : {25, 43, 50}) {
    Start({.rows = static_cast<std::uint8_t>(rows)});
    const int offset = ConsoleServices().ScreenRowOffset;
    for (int style = 0; style <= 10; ++style)
      for (int margin : {0, 40})
        for (int picks : {1, 4})
          for (int left : {0, 1, 70})
            for (int top : {0, 25})
              for (bool pop_up : {false, true}) {
                SCOPED_TRACE(testing::Message() << rows << " rows, style " << style << " margin "
                                                << margin << " picks " << picks << " left " << left
                                                << " top " << top << " pop-up " << pop_up);
                MenuDefinition menu = MenuOf(NumberedTopics(22));
                // Only a pop-up menu keeps a heading wider than its area inside it.
                menu.Heading2 = pop_up ? ScreenText(std::string(80, 'H')) : ScreenText();
                menu.BoxStyle = static_cast<std::uint8_t>(style);
                menu.Margin = static_cast<std::uint8_t>(margin);
                menu.PicksPerLine = static_cast<std::uint8_t>(picks);
                menu.LeftCol = static_cast<std::uint8_t>(left);
                menu.TopRow = static_cast<std::uint8_t>(top);
                MenuEngine().PopUp = pop_up;
                DrawBackdrop();
                const std::vector<std::uint8_t> before(Pc().video_memory.begin(),
                                                       Pc().video_memory.end());
                const MenuRun run = Drawn(menu);
                const int top_row = run.AreaTopRow + offset, bottom_row = run.BottomRow + offset;
                ASSERT_TRUE(
                    BackdropOutside(run.AreaLeftCol - 1, top_row, run.RightCol, bottom_row + 1));
                ASSERT_TRUE(SameBeyondTheScreen(before));
                const bool casts_shadow = pop_up || (style >= 5 && style <= 9);
                const bool shadow = casts_shadow && run.AreaLeftCol > 1 && bottom_row < rows;
                ASSERT_TRUE(ShadowIs(shadow, pop_up ? kWindowShadowAttribute : kBoxShadowAttribute,
                                     run.AreaLeftCol, top_row, run.RightCol, bottom_row));
                if (!pop_up) continue;
                CloseWindow();
                ASSERT_TRUE(BackdropOutside(0, 0, -1, -1));
              }
  }
}

TEST(RepeatCharTest, CountsFromZero) {
  EXPECT_EQ(RepeatChar(0, 'x'), "");
  EXPECT_EQ(RepeatChar(1, 16).Str(), "\x10");
  EXPECT_EQ(RepeatChar(29, ' ').Str(), std::string(29, ' '));
  EXPECT_EQ(RepeatChar(80, 223).Str(), std::string(80, '\xDF'));
}

}  // namespace
}  // namespace taviron
