/*
 * Tests PcFont, which gives each character a one-byte screen code. Code page 437 characters keep
 * their own byte, while other characters take free codes in FreeCodes order and are recorded in
 * table.characters. Codes already used by the texts, as noted by NoteTextCodes, are not handed
 * out. A wide character takes a code flagged in table.wide plus one right-half code that all wide
 * characters share, and CodeFor returns '?' once no code is left. ReplaceLoneHalves, FontText and
 * VisibleFontText turn codes back into what the screen shows.
 */
#include "pc/pc_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pc/cp437.h"

namespace taviron {
namespace {

// FreeCodes lists, in order, the codes that CodeFor may give to characters outside the code page.
bool IsFree(std::uint8_t code) {
  const auto codes = FreeCodes();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

TEST(PcFont, CodePage437CharactersKeepTheirCodesAndOthersGetFreeOnes) {
  PcFont font;
  EXPECT_EQ(CodeFor(font, U'A', false), 'A');
  EXPECT_EQ(CodeFor(font, U'\u00e9', false), 0x82);  // é
  EXPECT_EQ(CodeFor(font, U'\u2500', false), 0xC4);  // ─
  // ł and ж have no code page 437 byte, so each takes a free code of its own.
  const std::uint8_t l_stroke = CodeFor(font, U'\u0142', false);
  const std::uint8_t zhe = CodeFor(font, U'\u0436', false);
  EXPECT_TRUE(IsFree(l_stroke));
  EXPECT_TRUE(IsFree(zhe));
  EXPECT_NE(l_stroke, zhe);
  EXPECT_EQ(font.table.characters[l_stroke], U'\u0142');
  EXPECT_EQ(font.table.characters[zhe], U'\u0436');
  EXPECT_EQ(CodeFor(font, U'\u0142', false), l_stroke) << "a code once given stays";
  EXPECT_EQ(font.table.right_half, 0) << "no wide character yet";
}

TEST(PcFont, CodesTheTextsUseAreNeverGiven) {
  PcFont font;
  // Noting the first three free codes as used by a text makes the next character take the fourth,
  // FreeCodes()[3].
  const std::string text_codes(FreeCodes().begin(), FreeCodes().begin() + 3);
  NoteTextCodes(font, text_codes);
  const std::uint8_t code = CodeFor(font, U'\u0142', false);
  EXPECT_EQ(code, FreeCodes()[3]);
}

// A code page 437 character whose code went to another character before the
// text with it came gets a code of its own, so that neither changes.
TEST(PcFont, ACharacterWhoseCodeWasGivenAwayGetsAnotherCode) {
  PcFont font;
  const std::uint8_t first = FreeCodes()[0];
  ASSERT_EQ(CodeFor(font, U'\u0142', false), first);
  const char32_t displaced = Cp437Glyph(first);  // the picture code page 437 has there
  // The code page glyph of the first free code would normally keep that code, but ł already holds
  // it, so the glyph moves to a new code.
  const std::uint8_t moved = CodeFor(font, displaced, false);
  EXPECT_NE(moved, first);
  EXPECT_EQ(font.table.characters[moved], displaced);
  EXPECT_EQ(font.table.characters[first], U'\u0142');
  EXPECT_EQ(CodeFor(font, static_cast<char32_t>(first), false), moved)
      << "a control character stands for its picture";
}

TEST(PcFont, WideCharactersShareOneRightHalfCode) {
  PcFont font;
  // The true argument marks a character that fills two columns.
  const std::uint8_t zhong = CodeFor(font, U'\u4e2d', true);
  const std::uint8_t wen = CodeFor(font, U'\u6587', true);
  EXPECT_NE(font.table.right_half, 0);
  // The right-half code stands for kRightHalf and is shared, so each further wide character costs
  // only one new code.
  EXPECT_EQ(font.table.characters[font.table.right_half], kRightHalf);
  EXPECT_TRUE(font.table.wide[zhong]);
  EXPECT_TRUE(font.table.wide[wen]);
  EXPECT_FALSE(font.table.wide[font.table.right_half]);
  EXPECT_NE(zhong, wen);
  EXPECT_NE(font.table.right_half, zhong);
  // A narrow character never receives the right-half code.
  EXPECT_NE(CodeFor(font, U'\u0442', false), font.table.right_half);
}

TEST(PcFont, OnceTheFreeCodesRunOutCharactersAreQuestionMarks) {
  PcFont font;
  NoteTextCodes(font, "\x82");  // the text has an "\u00e9"
  std::vector<std::uint8_t> given;
  // 0x82 is one of the free codes until a text uses it. Noting it leaves FreeCodes().size() - 1
  // codes, and the loop takes every one of them.
  for (char32_t c = 0x0400; given.size() < FreeCodes().size() - 1; ++c) {
    given.push_back(CodeFor(font, c, false));
  }
  std::sort(given.begin(), given.end());
  EXPECT_EQ(std::adjacent_find(given.begin(), given.end()), given.end()) << "all different";
  EXPECT_EQ(CodeFor(font, U'\u05d0', false), '?');
  EXPECT_EQ(CodeFor(font, U'\u4e2d', true), '?');
  // A character asked for again gets the code it was given before, even after the codes have run
  // out.
  EXPECT_NE(CodeFor(font, U'\u0400', false), '?') << "codes given before stay";
  EXPECT_EQ(CodeFor(font, U'\u00e9', false), 0x82) << "code page 437 characters still show";
}

TEST(PcFont, AWideCharacterWithoutARightHalfCodeIsAQuestionMark) {
  PcFont font;
  // next_free counts the free codes handed out, and this loop stops with exactly one left.
  for (char32_t c = 0x0400; font.next_free < FreeCodes().size() - 1; ++c) CodeFor(font, c, false);
  EXPECT_EQ(CodeFor(font, U'\u4e2d', true), '?') << "one code left: no room for two";
  EXPECT_NE(CodeFor(font, U'\u05d0', false), '?') << "the last code still serves a narrow one";
}

TEST(PcFont, HalvesWithoutTheirOtherHalfBesideThemShowAsQuestionMarks) {
  PcFont font;
  // The high byte of each cell is the attribute (0x07 or 0x70) and the low byte is the code.
  const auto wide = static_cast<std::uint16_t>(0x0700 | CodeFor(font, U'\u4e2d', true));
  const auto right = static_cast<std::uint16_t>(0x0700 | font.table.right_half);
  const auto other_colour_right = static_cast<std::uint16_t>(0x7000 | font.table.right_half);
  constexpr std::uint16_t kUnknown = 0x0700 | '?';
  const struct {
    const char* what;
    std::vector<std::uint16_t> row;
    std::vector<std::uint16_t> shown;
  } cases[] = {
      {"a pair stays", {wide, right, 0x0741}, {wide, right, 0x0741}},
      {"left half cut at the end", {0x0741, wide}, {0x0741, kUnknown}},
      {"right half at the start", {right, 0x0741}, {kUnknown, 0x0741}},
      {"left half overwritten", {0x0741, right}, {0x0741, kUnknown}},
      {"halves in other colours", {wide, other_colour_right}, {kUnknown, 0x7000 | '?'}},
      {"two right halves", {wide, right, right}, {wide, right, kUnknown}},
  };
  // ReplaceLoneHalves edits the row in place. A wide code followed by the right-half code with the
  // same attribute stays as a pair. Any half without its partner becomes '?' but keeps its own
  // attribute, so a third right half or a colour mismatch breaks the pair.
  for (const auto& c : cases) {
    std::vector<std::uint16_t> row = c.row;
    ReplaceLoneHalves(font.table, row);
    EXPECT_EQ(row, c.shown) << c.what;
  }
}

TEST(PcFont, FontTextShowsEachCharacterAsTheRunGaveIt) {
  PcFont font;
  std::string text = "Za";
  text += static_cast<char>(CodeFor(font, U'\u017c', false));
  text += static_cast<char>(CodeFor(font, U'\u4e2d', true));
  text += static_cast<char>(font.table.right_half);
  text += "\x1E\x82";
  // The right half after the wide character adds nothing to the output, and 0x1E shows as its code
  // page picture ▲. In VisibleFontText, 0x1E takes the caret form ^^ instead.
  EXPECT_EQ(FontText(font.table, text), "Za\u017c\u4e2d\u25b2\u00e9");
  EXPECT_EQ(VisibleFontText(font.table, text), "Za\u017c\u4e2d^^\u00e9");
  // text.substr(4) starts at the right-half code, which has no left half before it, so it shows as
  // '?'.
  EXPECT_EQ(FontText(font.table, text.substr(4)), "?\u25b2\u00e9") << "a right half alone";
}

}  // namespace
}  // namespace taviron
