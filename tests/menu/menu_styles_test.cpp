/*
 * Table tests for how the menu decodes two small codes of its record. BoxKind turns a box style
 * into what is drawn around the menu and how many columns and rows that adds. PrefixKindOf, with
 * TopicPrefix and DirectTopic, turns a prefix mode into the text in front of each line and the key
 * that chooses a line. Each table has one row per defined code, plus codes past the end.
 */
#include "menu/menu_styles.h"

#include <gtest/gtest.h>

#include "input/input.h"

namespace taviron {
namespace {

TEST(BoxKindTest, WhatEachBoxStyleDraws) {
  struct Case {
    int style;
    bool frame, bar_and_rule, shadow, border;
    int line_style, extra_columns, extra_rows;
  };
  // Styles 1 to 4 are frames in line styles 1 to 4 that add two columns and two rows, and 6 to 9
  // repeat them with a shadow, which adds one more of each. Style 5 is a bar and rule with a
  // shadow, and from 10 up nothing is drawn, as with 0.
  const Case cases[] = {
      {0, false, false, false, false, 0, 0, 0},  {1, true, false, false, true, 1, 2, 2},
      {2, true, false, false, true, 2, 2, 2},    {3, true, false, false, true, 3, 2, 2},
      {4, true, false, false, true, 4, 2, 2},    {5, false, true, true, true, 0, 1, 2},
      {6, true, false, true, true, 1, 3, 3},     {7, true, false, true, true, 2, 3, 3},
      {8, true, false, true, true, 3, 3, 3},     {9, true, false, true, true, 4, 3, 3},
      {10, false, false, false, false, 0, 0, 0}, {255, false, false, false, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    const BoxKind box(static_cast<std::uint8_t>(c.style));
    EXPECT_EQ(box.HasFrame(), c.frame);
    EXPECT_EQ(box.HasBarAndRule(), c.bar_and_rule);
    EXPECT_EQ(box.HasShadow(), c.shadow);
    EXPECT_EQ(box.HasBorder(), c.border);
    EXPECT_EQ(box.FrameLineStyle(), c.line_style);
    EXPECT_EQ(box.ExtraColumns(), c.extra_columns);
    EXPECT_EQ(box.ExtraRows(), c.extra_rows);
  }
}

TEST(PrefixKindTest, WhatEachPrefixModeMarksAndWhichKeysChoose) {
  struct Case {
    int mode;
    PrefixKind kind;
    const char* prefix_1;
    const char* prefix_9;
    const char* prefix_10;
    const char* prefix_26;
    int f1, f10, digit_3, digit_0, letter_c;  // topics chosen with 5 display lines
  };
  // Digit and letter prefixes end in one space, while function-key prefixes are padded to four
  // characters so that F1 and F10 line up; letter 26 is Z.
  const Case cases[] = {
      {0, kNoPrefix, "", "", "", "", 0, 0, 0, 0, 0},
      {1, kDigitPrefix, "1 ", "9 ", "10 ", "26 ", 0, 0, 3, 0, 0},
      {2, kLetterPrefix, "A ", "I ", "J ", "Z ", 0, 0, 0, 0, 3},
      {3, kFunctionKeyPrefix, "F1  ", "F9  ", "F10 ", "F26 ", 1, 10, 3, 0, 0},
      {4, kNoPrefix, "", "", "", "", 0, 0, 0, 0, 0},
      {255, kNoPrefix, "", "", "", "", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Modes past 3 decode to no prefix, the same as mode 0.
    const PrefixKind kind = PrefixKindOf(static_cast<std::uint8_t>(c.mode));
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(TopicPrefix(kind, 1), c.prefix_1);
    EXPECT_EQ(TopicPrefix(kind, 9), c.prefix_9);
    EXPECT_EQ(TopicPrefix(kind, 10), c.prefix_10);
    EXPECT_EQ(TopicPrefix(kind, 26), c.prefix_26);
    EXPECT_EQ(DirectTopic(kind, KeyF1, 5), c.f1);
    EXPECT_EQ(DirectTopic(kind, KeyF10, 5), c.f10);  // beyond the lines: function keys still choose
    EXPECT_EQ(DirectTopic(kind, '3', 5), c.digit_3);
    // '0' chooses nothing in any mode.
    EXPECT_EQ(DirectTopic(kind, '0', 5), c.digit_0);
    EXPECT_EQ(DirectTopic(kind, 'C', 5), c.letter_c);
  }
  EXPECT_EQ(TopicPrefix(kLetterPrefix, 27), "");
  EXPECT_EQ(DirectTopic(kDigitPrefix, '6', 5), 0);  // a digit beyond the lines chooses none
  EXPECT_EQ(DirectTopic(kLetterPrefix, 'F', 5), 0);
}

}  // namespace
}  // namespace taviron
