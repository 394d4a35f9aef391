/*
 * Checks how the layout turns a MenuDefinition into a MenuRun. Blank topics become spacer or
 * dropped lines, and the prefix style follows the highest topic number. Each line gets its prefix
 * and is cut or padded to one pick width. Cells or picks per line shrink to fit the width, and the
 * area is placed on columns 1..80 and rows 1..25. LaidOut runs the whole layout; ClassifyTopics is
 * also called alone. run.Menu holds the rewritten topics and settings.
 */
#include "menu/menu_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_test_support.h"

namespace taviron {
namespace {

using MenuLayoutTest = MenuTest;

TEST_F(MenuLayoutTest, BlankTopicsBecomeSpacersOrAreDropped) {
  struct Case {
    std::vector<std::string> topics;
    int picks_per_line;
    bool spacer_blanks;
    std::vector<int> topic_numbers;
    std::vector<int> kinds;
  };
  // A blank between picks becomes one spacer (kind 1) only when SpacerBlanks is on and there is
  // exactly one pick per line. A run of blanks collapses to one spacer that keeps its first topic
  // number, as in 1, 2, 5. A leading blank stays as a spacer, and blanks after the last pick are
  // dropped.
  const Case cases[] = {
      {{"a", "", "b"}, 1, true, {1, 2, 3}, {0, 1, 0}},
      {{"a", "", "", "", "b"}, 1, true, {1, 2, 5}, {0, 1, 0}},
      {{"a", "", "b"}, 2, true, {1, 3}, {0, 0}},
      {{"", "a", "b"}, 1, true, {1, 2, 3}, {1, 0, 0}},
      {{"", "", "a", "", "b", "", ""}, 1, true, {1, 3, 4, 5}, {1, 0, 1, 0}},
      {{"a", "", "b"}, 1, false, {1, 3}, {0, 0}},
      {{"a", "", "b"}, 0, true, {1, 3}, {0, 0}},  // only exactly one pick per line keeps spacers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.topics));
    MenuEngine().SpacerBlanks = c.spacer_blanks;
    MenuDefinition menu = MenuOf(c.topics);
    menu.PicksPerLine = static_cast<std::uint8_t>(c.picks_per_line);
    const MenuRun run = LaidOut(menu);
    EXPECT_EQ(TopicNumbers(run), c.topic_numbers);
    EXPECT_EQ(LineKinds(run), c.kinds);
    // Each case holds two non-blank topics, so PickCount stays 2 whatever is done with the blanks.
    EXPECT_EQ(run.PickCount, 2);
  }
}

TEST_F(MenuLayoutTest, ClassifyCountsPicksAndLastNonBlankTopic) {
  MenuRun run;
  run.Menu = MenuOf({"", "a", "", "b", "c", "", ""});
  ClassifyTopics(run);
  // Topics 2, 4 and 5 are non-blank: three picks, and 5 is the last non-blank topic.
  EXPECT_EQ(run.PickCount, 3);
  EXPECT_EQ(run.LastTopic, 5);
  EXPECT_EQ(run.LineKind[5], kSpacerLine);  // topic 6 lies beyond LastTopic
  EXPECT_EQ(run.LineKind[6], kDroppedLine);
}

TEST_F(MenuLayoutTest, PrefixModeFollowsTheLastTopicNumber) {
  struct Case {
    int last_topic, mode_in, mode_out;
  };
  // Digits (mode 1) hold topics up to 9; at 10 they turn into function keys (mode 3). Function
  // keys hold 10; at 11 both become letters (mode 2). Letters hold 26, and from 27 every mode
  // falls to 0. A mode above 3 becomes 0 whatever the count.
  const Case cases[] = {{9, 1, 1},  {10, 1, 3}, {10, 3, 3}, {10, 2, 2}, {11, 1, 2},
                        {11, 3, 2}, {11, 0, 0}, {26, 2, 2}, {26, 3, 2}, {27, 2, 0},
                        {27, 3, 0}, {30, 1, 0}, {5, 4, 0},  {5, 255, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "last " << c.last_topic << " mode " << c.mode_in);
    // The topics between first and last stay blank, so the last non-blank topic number equals the
    // vector's size.
    std::vector<std::string> topics(static_cast<std::size_t>(c.last_topic));
    topics.front() = "first";
    topics.back() = "last";
    MenuDefinition menu = MenuOf(topics);
    menu.PrefixMode = static_cast<std::uint8_t>(c.mode_in);
    EXPECT_EQ(LaidOut(menu).Prefixes, c.mode_out);
  }
}

TEST_F(MenuLayoutTest, PrefixesFollowTopicNumbersAndSkipBlanks) {
  struct Case {
    int mode;
    std::vector<std::string> lines;
  };
  // A prefix carries the topic's own number, not its line position, so the fourth topic is F4, 4
  // or D even after a blank. The blank line gets no prefix and is only padding.
  const Case cases[] = {
      {3, {"F1  One", "F2  Two", "", "F4  Four"}},
      {1, {"1 One", "2 Two", "", "4 Four"}},
      {2, {"A One", "B Two", "", "D Four"}},
      {0, {"One", "Two", "", "Four"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    MenuDefinition menu = MenuOf({"One", "Two", "", "Four"});
    menu.PrefixMode = static_cast<std::uint8_t>(c.mode);
    const MenuRun run = LaidOut(menu);
    ASSERT_EQ(run.LineCount, 4);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      std::string expected = c.lines[i];
      // Each laid-out line is padded with spaces to exactly PickWidth characters.
      expected.resize(run.PickWidth, ' ');
      EXPECT_EQ(run.Menu.Topics[i].Str(), expected) << "line " << i + 1;
    }
  }
}

TEST_F(MenuLayoutTest, PrefixAndWidthCutsLoseTheEndOfALine) {
  std::string topic;
  for (int i = 0; i < 80; ++i) topic += static_cast<char>('0' + i % 10);
  MenuDefinition menu = MenuOf({topic, "short"});
  menu.Margin = 0;
  menu.BoxStyle = 0;  // 79 columns: the widest cell is a marker and 78 characters
  const MenuRun run = LaidOut(menu);
  // The four-character prefix F1 plus two spaces comes first, so only 74 of the 80 digits fit in
  // 78; the rest are lost.
  EXPECT_EQ(run.PickWidth, 78);
  EXPECT_EQ(run.Menu.Topics[0].Str(), "F1  " + topic.substr(0, 74));
  // 9 characters of text plus 69 spaces make up the same 78-character width.
  EXPECT_EQ(run.Menu.Topics[1].Str(), "F2  short" + std::string(69, ' '));
}

TEST_F(MenuLayoutTest, CellsAreCutOrFewerToFitTheWidth) {
  struct Case {
    int widest;  // text length including the four-character prefix
    int picks_in;
    int pick_width, picks_out;
  };
  // At one pick per line the widest cell is 69, and anything longer is cut to it. Past that, the
  // cases show the rule at work: 24 wide at three per line is cut to 22, but 30 at three keeps its
  // width and drops to two per line. 50 at two drops to one, and zero picks per line becomes one.
  const Case cases[] = {
      {69, 1, 69, 1}, {70, 1, 69, 1}, {72, 1, 69, 1}, {73, 1, 69, 1},
      {80, 1, 69, 1}, {24, 3, 22, 3},  // 3 x 25 > 70 but 3 x 22 <= 70
      {17, 3, 17, 3}, {30, 3, 30, 2}, {30, 0, 30, 1}, {50, 2, 50, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "widest " << c.widest << " picks " << c.picks_in);
    MenuDefinition menu = MenuOf({"a", std::string(static_cast<std::size_t>(c.widest - 4), 'w')});
    menu.PicksPerLine = static_cast<std::uint8_t>(c.picks_in);
    const MenuRun run = LaidOut(menu);
    EXPECT_EQ(run.PickWidth, c.pick_width);
    EXPECT_EQ(run.Menu.PicksPerLine, c.picks_out);
    // Every line, long or short, ends up exactly PickWidth characters, so cells align in columns.
    for (int n = 1; n <= run.LineCount; ++n) {
      EXPECT_EQ(run.Menu.Topics[static_cast<std::size_t>(n - 1)].size(), run.PickWidth);
    }
  }
}

TEST_F(MenuLayoutTest, PlacementWithTheDefaults) {
  struct Case {
    int lines, line_length;
    int left, right, top, bottom, line_count;
  };
  // Eighteen lines already reach row 24, and thirty are cut back to those eighteen. A cell of 69
  // centres the area from column 1, which then moves one column right to end at 80.
  const Case cases[] = {
      {5, 20, 25, 55, 7, 17, 5},    // box width 30, height 12
      {18, 20, 25, 55, 1, 24, 18},  // height 25
      {30, 20, 25, 55, 1, 24, 18},  // cut to what 25 rows hold
      {1, 69, 2, 80, 9, 15, 1},     // width 79: centred from column 1, then held at the right edge
      {2, 68, 1, 79, 9, 16, 2},     // width 78
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines of " << c.line_length);
    MenuDefinition menu =
        MenuOf(std::vector<std::string>(static_cast<std::size_t>(c.lines),
                                        std::string(static_cast<std::size_t>(c.line_length), 'w')));
    menu.Heading1 = "Heading";
    // With no prefix, line_length alone sets the cell width.
    menu.PrefixMode = 0;
    const MenuRun run = LaidOut(menu);
    EXPECT_EQ(run.AreaLeftCol, c.left);
    EXPECT_EQ(run.RightCol, c.right);
    EXPECT_EQ(run.AreaTopRow, c.top);
    EXPECT_EQ(run.BottomRow, c.bottom);
    EXPECT_EQ(run.LineCount, c.line_count);
    EXPECT_EQ(run.HeadingRows, 3);
  }
}

TEST_F(MenuLayoutTest, HeadingRowsByHeadingsAndStyle) {
  struct Case {
    bool heading1, heading2;
    int box_style, heading_rows, top, bottom;  // five lines
  };
  // Style 5 takes one more heading row than style 6: 4 rows with both headings and 1 with none.
  // Style 6 takes 2 rows for one heading and 0 for none. Unframed style 0 with no headings shrinks
  // to the five pick rows, 11..15.
  const Case cases[] = {
      {true, true, 6, 3, 7, 17},   {true, false, 6, 2, 8, 17},   {false, true, 1, 2, 8, 17},
      {false, false, 6, 0, 9, 15}, {false, false, 0, 0, 11, 15}, {true, true, 0, 3, 9, 17},
      {true, true, 5, 4, 7, 17},   {false, false, 5, 1, 9, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heading1 << c.heading2 << " style " << c.box_style);
    MenuDefinition menu = MenuOf(NumberedTopics(5));
    menu.Heading1 = c.heading1 ? "One" : "";
    menu.Heading2 = c.heading2 ? "Two" : "";
    menu.BoxStyle = static_cast<std::uint8_t>(c.box_style);
    const MenuRun run = LaidOut(menu);
    EXPECT_EQ(run.HeadingRows, c.heading_rows);
    EXPECT_EQ(run.AreaTopRow, c.top);
    EXPECT_EQ(run.BottomRow, c.bottom);
  }
}

TEST_F(MenuLayoutTest, HostPositionsAreKeptOrPulledBackOnScreen) {
  struct Case {
    int left_in, top_in, box_style;
    int left, right, top, bottom;  // five lines of 11 characters, no headings
  };
  // A position that fits is kept, as at 10,3. Otherwise the area is pulled back until its right
  // column is 80 and its bottom row 25. Style 6 stops at row 24 even from 255,255 or 60,21.
  const Case cases[] = {
      {10, 3, 1, 10, 30, 3, 9}, {70, 22, 1, 61, 80, 19, 25}, {255, 255, 6, 60, 80, 18, 24},
      {1, 1, 0, 1, 19, 1, 5},   {79, 25, 0, 63, 80, 21, 25}, {60, 21, 6, 60, 80, 18, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left_in << "," << c.top_in << " style " << c.box_style);
    MenuDefinition menu = MenuOf({"Seven c", "b", "c", "d", "e"});
    menu.Heading2 = "";
    menu.LeftCol = static_cast<std::uint8_t>(c.left_in);
    menu.TopRow = static_cast<std::uint8_t>(c.top_in);
    menu.BoxStyle = static_cast<std::uint8_t>(c.box_style);
    const MenuRun run = LaidOut(menu);
    EXPECT_EQ(run.AreaLeftCol, c.left);
    EXPECT_EQ(run.RightCol, c.right);
    EXPECT_EQ(run.AreaTopRow, c.top);
    EXPECT_EQ(run.BottomRow, c.bottom);
    EXPECT_EQ(run.Menu.LeftCol, c.left_in);  // the settings stay as they were asked for
    EXPECT_EQ(run.Menu.TopRow, c.top_in);
  }
}

// Whatever the settings, the area, its shadow and every pick cell stay on
// columns 1..80 and logical rows 1..25.
TEST_F(MenuLayoutTest, EverySettingKeepsTheMenuOnTheScreen) {
  // Each byte setting is tried at 0, at a screen edge and at 255, so every clamp in the layout is
  // reached.
  const int styles[] = {0, 1, 4, 5, 6, 9, 10, 255};
  const int margins[] = {0, 3, 36, 37, 38, 39, 40, 255};
  const int picks[] = {0, 1, 3, 40, 255};
  const int widths[] = {1, 3, 40, 76};
  const int lefts[] = {0, 1, 79, 255};
  const int tops[] = {0, 1, 25, 255};
  for (int style : styles)
    for (int margin : margins)
      for (int pick : picks)
        for (int width : widths)
          for (int left : lefts)
            for (int top : tops) {
              SCOPED_TRACE(testing::Message()
                           << "style " << style << " margin " << margin << " picks " << pick
                           << " width " << width << " left " << left << " top " << top);
              MenuDefinition menu = MenuOf(
                  std::vector<std::string>(30, std::string(static_cast<std::size_t>(width), 'w')));
              menu.BoxStyle = static_cast<std::uint8_t>(style);
              menu.Margin = static_cast<std::uint8_t>(margin);
              menu.PicksPerLine = static_cast<std::uint8_t>(pick);
              menu.LeftCol = static_cast<std::uint8_t>(left);
              menu.TopRow = static_cast<std::uint8_t>(top);
              const MenuRun run = LaidOut(menu);
              const MenuDefinition& m = run.Menu;
              // Styles 1..9 put a one-column frame before the first marker; 0, 10 and 255 put
              // none.
              const int framed = style >= 1 && style <= 9 ? 1 : 0;
              const int first_marker = run.AreaLeftCol + m.Margin + framed;
              // Each pick takes its marker column plus PickWidth, so the last text column of a
              // line is the first marker plus PicksPerLine times PickWidth + 1, minus one.
              const int last_text = first_marker + m.PicksPerLine * (run.PickWidth + 1) - 1;
              // Styles 5..9 cast a one-row shadow, which must still land on row 25 or above.
              const int shadow = style >= 5 && style <= 9 ? 1 : 0;
              // Zero or too many picks per line must still leave at least one pick on a line.
              ASSERT_GE(m.PicksPerLine, 1);
              ASSERT_GE(run.AreaLeftCol, 1);
              ASSERT_LE(run.RightCol, 80);
              ASSERT_GE(first_marker, run.AreaLeftCol);
              ASSERT_LE(last_text, run.RightCol);
              ASSERT_GE(run.AreaTopRow, 1);
              ASSERT_LE(run.BottomRow + shadow, 25);
              ASSERT_GE(run.LineCount, 1);
            }
}

}  // namespace
}  // namespace taviron
