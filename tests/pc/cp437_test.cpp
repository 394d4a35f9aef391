/*
 * Checks the code page 437 mapping in both directions: each byte's glyph, the reverse lookup from
 * a character back to its byte, UTF-8 encoding, the caret form that keeps control bytes off a
 * terminal, and upper-casing of names. The two tests that use wcwidth and towupper first set
 * LC_CTYPE to C.UTF-8, because those functions answer according to the current locale. A separate
 * test compares the bytes from 0x20 up with the C library's iconv converter.
 */
#include "pc/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <cwchar>
#include <cwctype>
#include <set>
#include <string>

#include "common/text.h"

namespace taviron {
namespace {

TEST(Cp437, EveryByteHasItsOwnPrintableOneColumnGlyphThatTypesBackAsTheByte) {
  // The width and case checks depend on the locale, so the test stops at once if the system has no
  // C.UTF-8 locale.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  std::set<char32_t> seen;
  // Byte 0 is left out of the loop because its glyph is a blank that maps back to 0x20, as checked
  // after the loop. That leaves 255 bytes, each of which needs a distinct glyph.
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = Cp437Glyph(static_cast<std::uint8_t>(code));
    SCOPED_TRACE(code);
    EXPECT_TRUE(seen.insert(glyph).second) << "glyph shared with another byte";
    // Rejects the C0 controls, DEL and the C1 range 0x80–0x9F, all of which a terminal would act
    // on instead of drawing.
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "a control character";
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(glyph)), 1);
    EXPECT_EQ(Cp437Code(glyph), code);
  }
  // Bytes 0 and 0x20 share the space glyph, so the reverse lookup of a space gives 0x20, never 0.
  EXPECT_EQ(Cp437Glyph(0), U' ');
  EXPECT_EQ(Cp437Code(U' '), 0x20);
  EXPECT_EQ(Cp437Code(U'€'), std::nullopt);
  EXPECT_EQ(Cp437Code(U'\U0001F600'), std::nullopt);
}

// The C library's converter knows the graphic half of the code page; its
// control range is the control codes themselves, so it is checked apart.
TEST(Cp437, GraphicGlyphsAgreeWithTheSystemConverter) {
  // iconv_open signals failure with (iconv_t)-1, not with a null handle.
  iconv_t converter = iconv_open("UTF-32LE", "CP437");
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
  for (int code = 0x20; code < 0x100; ++code) {
    // 0x7F is skipped here because it is the control code DEL to the converter but a picture in
    // this mapping; the next test checks it.
    if (code == 0x7F) continue;
    char in = static_cast<char>(code);
    char32_t out = 0;
    char* in_at = &in;
    char* out_at = reinterpret_cast<char*>(&out);
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    // With one byte in and room for one 32-bit unit out, each call converts exactly one character.
    ASSERT_NE(iconv(converter, &in_at, &in_left, &out_at, &out_left), static_cast<std::size_t>(-1));
    EXPECT_EQ(Cp437Glyph(static_cast<std::uint8_t>(code)), out) << "code " << code;
  }
  iconv_close(converter);
}

TEST(Cp437, ControlCodesShowAsThePcPictures) {
  const struct {
    std::uint8_t code;
    char32_t glyph;
  } kCases[] = {{0x01, 0x263A}, {0x02, 0x263B}, {0x07, 0x2022}, {0x08, 0x25D8}, {0x0A, 0x25D9},
                {0x0D, 0x266A}, {0x10, 0x25BA}, {0x13, 0x203C}, {0x14, 0x00B6}, {0x1B, 0x2190},
                {0x1C, 0x221F}, {0x1F, 0x25BC}, {0x7F, 0x2302}, {0xFF, 0x00A0}};
  // int{c.code} makes the failure message print the byte as a number, since a uint8_t would stream
  // as a character.
  for (const auto& c : kCases) EXPECT_EQ(Cp437Glyph(c.code), c.glyph) << int{c.code};
}

TEST(Cp437, Utf8EncodingOfEachLength) {
  const struct {
    char32_t character;
    std::string utf8;
  } kCases[] = {
      {U'A', "A"}, {U'é', "\xC3\xA9"}, {U'░', "\xE2\x96\x91"}, {U'\U0001F600', "\xF0\x9F\x98\x80"}};
  for (const auto& c : kCases) {
    std::string text = "<";
    AppendUtf8(text, c.character);
    EXPECT_EQ(text, "<" + c.utf8);
  }
  // Each of 0xC9, 0xCD and 0xBB is a box-drawing glyph that takes three bytes in UTF-8.
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
}

TEST(Cp437, VisibleTextShowsControlBytesSoNoneReachesTheTerminal) {
  const struct {
    std::string bytes;
    std::string visible;
  } kCases[] = {
      {"Can not open MENU.MNU", "Can not open MENU.MNU"},
      {"A\x1b[31mB", "A^[[31mB"},
      {std::string("\x00\x07\x7F", 3), "^@^G^?"},
      {"tab\there\r\n", "tab^Ihere^M^J"},
      {"\x82t\xE9", "étΘ"},
  };
  // ESC becomes ^[, so an escape sequence prints as plain text. NUL, BEL, DEL, tab, CR and LF take
  // caret forms too. Bytes from 0x80 show as their code page glyphs, for example 0x82 as é and
  // 0xE9 as Θ.
  for (const auto& c : kCases) EXPECT_EQ(VisibleText(c.bytes), c.visible);
}

// A letter of a name is capitalised exactly where the code page has its
// capital.
TEST(Cp437, UpperCaseNameFollowsTheSystemsCapitals) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int code = 1; code < 256; ++code) {
    const char small = static_cast<char>(code);
    const auto capital = Cp437Code(static_cast<char32_t>(
        std::towupper(static_cast<wint_t>(Cp437Glyph(static_cast<std::uint8_t>(code))))));
    // The expected byte is the byte's glyph upper-cased and mapped back, or the byte itself when
    // the capital has no code. For example, 0x82 é becomes 0x90 É, while 0xA0 á stays 0xA0 because
    // Á is not in code page 437.
    EXPECT_EQ(static_cast<std::uint8_t>(UpperCaseName(std::string_view(&small, 1))[0]),
              capital.value_or(static_cast<std::uint8_t>(code)))
        << code;
  }
}

}  // namespace
}  // namespace taviron
