/*
 * Checks how the glyph layer picks an output mode and how it turns characters into terminal bytes.
 * ChooseGlyphs picks the mode from an override word, the locale's codeset and whether the entry
 * has a line-drawing set. GlyphEncoder takes that choice and the entry's acsc string, and Encode
 * gives each character's bytes, their count and whether they belong to the line-drawing set. The
 * last test runs all 256 code page 437 characters through non-UTF-8 setups and requires one
 * printable byte outside 0x80–0x9F for each.
 */
#include "hosts/terminal/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/cp437.h"

namespace taviron {
namespace {

// xterm's acsc (no arrows, no block) and screen's (with them).
constexpr const char* kXtermAcsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
constexpr const char* kScreenAcsc =
    "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

// The codeset is kept only for a non-UTF-8 mode chosen from the locale: UTF-8, or any override
// that is understood, leaves it empty.
TEST(TerminalGlyphs, TheLocaleAndTheOverrideChooseTheMode) {
  const struct {
    const char* name;
    // Empty means no override; an unknown word is treated the same way.
    const char* forced;
    const char* locale;
    // Without a line-drawing set, a locale that is not UTF-8 falls back to ASCII.
    bool has_line_drawing;
    GlyphMode mode;
    const char* codeset;
  } kCases[] = {
      {"UTF-8 locale", "", "en_US.UTF-8", true, GlyphMode::kUtf8, ""},
      {"utf8 spelt otherwise", "", "de_DE.utf8@euro", true, GlyphMode::kUtf8, ""},
      {"C locale: lines, the rest ASCII", "", "C", true, GlyphMode::kLineDrawing, "ANSI_X3.4-1968"},
      {"no locale at all counts as C", "", "", true, GlyphMode::kLineDrawing, "ANSI_X3.4-1968"},
      {"Latin-1 locale", "", "de_DE.ISO-8859-1", true, GlyphMode::kLineDrawing, "ISO-8859-1"},
      {"modifier after the codeset", "", "de_DE.ISO-8859-15@euro", true, GlyphMode::kLineDrawing,
       "ISO-8859-15"},
      {"no line-drawing set: ASCII look-alikes", "", "fr_FR.ISO-8859-1", false, GlyphMode::kAscii,
       "ISO-8859-1"},
      {"forced UTF-8 in the C locale", "utf8", "C", true, GlyphMode::kUtf8, ""},
      {"forced lines in a UTF-8 locale: nothing else beyond ASCII", "lines", "C.UTF-8", true,
       GlyphMode::kLineDrawing, ""},
      {"forced ASCII: no 8-bit characters either", "ascii", "de_DE.ISO-8859-1", true,
       GlyphMode::kAscii, ""},
      {"an unknown override counts as none", "fancy", "C.UTF-8", true, GlyphMode::kUtf8, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The raw locale name goes through CodesetOfLocale, so extracting the codeset (modifier
    // dropped, empty taken as C) is checked together with the choice.
    const GlyphChoice choice =
        ChooseGlyphs(c.forced, CodesetOfLocale(c.locale), c.has_line_drawing);
    EXPECT_EQ(choice.mode, c.mode);
    EXPECT_EQ(choice.codeset, c.codeset);
  }
}

TEST(TerminalGlyphs, EachCharacterAsTheTerminalTakesIt) {
  const struct {
    const char* name;
    GlyphChoice choice;
    // The terminal's acsc string; an empty string means the entry has no line-drawing characters.
    const char* acsc;
    char32_t character;
    std::string bytes;
    // Whether the bytes are meant for the line-drawing set rather than the normal one.
    bool line_drawing;
  } kCases[] = {
      {"UTF-8: the character's UTF-8", {GlyphMode::kUtf8, ""}, kXtermAcsc, U'░', "\u2591", false},
      {"ASCII as it is", {GlyphMode::kLineDrawing, ""}, kXtermAcsc, U'A', "A", false},
      {"a corner in the line-drawing set",
       {GlyphMode::kLineDrawing, ""},
       kXtermAcsc,
       U'┌',
       "l",
       true},
      {"a double line as a single one", {GlyphMode::kLineDrawing, ""}, kXtermAcsc, U'╝', "j", true},
      {"the light shade as the checkerboard",
       {GlyphMode::kLineDrawing, ""},
       kXtermAcsc,
       U'░',
       "a",
       true},
      {"an arrow the entry has", {GlyphMode::kLineDrawing, ""}, kScreenAcsc, U'►', "+", true},
      {"an arrow the entry lacks: its look-alike",
       {GlyphMode::kLineDrawing, ""},
       kXtermAcsc,
       U'►',
       ">",
       false},
      {"a block the entry lacks", {GlyphMode::kLineDrawing, ""}, kXtermAcsc, U'█', "#", false},
      {"a terminal byte among the C1 controls is not used",
       {GlyphMode::kLineDrawing, ""},
       "q\x84",
       U'─',
       "-",
       false},
      {"ASCII look-alikes", {GlyphMode::kAscii, ""}, kXtermAcsc, U'┼', "+", false},
      {"a vertical line", {GlyphMode::kAscii, ""}, kXtermAcsc, U'║', "|", false},
      {"Latin-1 has é", {GlyphMode::kLineDrawing, "ISO-8859-1"}, kXtermAcsc, U'é', "\xE9", false},
      {"Latin-1 lacks the Greek alpha",
       {GlyphMode::kLineDrawing, "ISO-8859-1"},
       kXtermAcsc,
       U'α',
       "?",
       false},
      {"KOI8-R puts its lines among the C1 bytes: the line-drawing set instead",
       {GlyphMode::kLineDrawing, "KOI8-R"},
       kXtermAcsc,
       U'─',
       "q",
       true},
      {"KOI8-R's lines are not used where the entry has no line-drawing set",
       {GlyphMode::kAscii, "KOI8-R"},
       "",
       U'─',
       "-",
       false},
      {"ASCII only: é is unknown", {GlyphMode::kAscii, ""}, kXtermAcsc, U'é', "?", false},
      {"the no-break space as a blank", {GlyphMode::kAscii, ""}, kXtermAcsc, U'\u00A0', " ", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh encoder for each case, because the acsc and the choice differ from case to case.
    GlyphEncoder encoder(c.choice, c.acsc);
    const TerminalGlyph glyph = encoder.Encode(c.character);
    // bytes is a fixed buffer; only its first length bytes are the glyph.
    EXPECT_EQ(std::string(glyph.bytes.data(), glyph.length), c.bytes);
    EXPECT_EQ(glyph.line_drawing, c.line_drawing);
  }
}

TEST(TerminalGlyphs, NoC1ByteForAnyPcCharacterOnATerminalThatIsNotUtf8) {
  for (const char* codeset : {"", "ISO-8859-1", "ISO-8859-15", "KOI8-R", "CP1252"}) {
    for (const GlyphMode mode : {GlyphMode::kLineDrawing, GlyphMode::kAscii}) {
      // The acsc here offers high bytes alongside letters, so an entry that maps characters to
      // such bytes is covered too.
      GlyphEncoder encoder({mode, codeset}, "q\x84x\x9Bl\xDA");
      for (int code = 0; code < 256; ++code) {
        const TerminalGlyph glyph = encoder.Encode(Cp437Glyph(static_cast<std::uint8_t>(code)));
        // In these modes every character must come out as exactly one byte.
        ASSERT_EQ(glyph.length, 1) << codeset << " " << code;
        const auto byte = static_cast<unsigned char>(glyph.bytes[0]);
        // Neither a C1 control (0x80–0x9F) nor a C0 control below 0x20 may be sent.
        EXPECT_FALSE(byte >= 0x80 && byte <= 0x9F) << codeset << " " << code;
        EXPECT_GE(byte, 0x20) << codeset << " " << code;
      }
    }
  }
}

}  // namespace
}  // namespace taviron
