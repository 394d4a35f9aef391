// How the characters of the PC screen reach the terminal. Where the locale's
// character set is UTF-8, as UTF-8. Otherwise lines, corners, tees, shades,
// blocks and arrows go through the terminal's line-drawing set (acsc,
// smacs/rmacs), or as ASCII look-alikes (+ - | #) where it has none; other
// characters go in the locale's 8-bit character set where it has them, else
// as "?". No byte from 80h to 9Fh, which such terminals take as control
// characters, is ever sent to them.
#pragma once

#include <iconv.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace taviron {

// The Unicode character a PC screen cell's code shows: the one place that
// says so for the terminal host.
char32_t CellCharacter(std::uint8_t code);

enum class GlyphMode : std::uint8_t {
  kUtf8,
  kLineDrawing,  // the terminal's line-drawing set where its entry has it
  kAscii,        // ASCII look-alikes for lines and shades
};

struct GlyphChoice {
  GlyphMode mode = GlyphMode::kUtf8;
  std::string codeset;  // the 8-bit character set of other characters; empty: ASCII only
};

// The first non-empty of LC_ALL, LC_CTYPE and LANG; empty when none is set.
std::string LocaleName();
// The character set a locale name says (the part after "." and before "@";
// "C" and "POSIX" are ASCII; for other names the system's locale data
// decides, ASCII where it has none), e.g. "UTF-8", "ISO-8859-1".
std::string CodesetOfLocale(const std::string& locale);
bool NamesUtf8(std::string_view codeset);

// `forced` (TAVIRON_GLYPHS: "utf8", "lines" or "ascii"; anything else counts
// as unset) chooses the mode; otherwise the codeset does, lines through the
// terminal's line-drawing set where it has one.
GlyphChoice ChooseGlyphs(std::string_view forced, const std::string& codeset,
                         bool has_line_drawing);

// The bytes of one character on the terminal.
struct TerminalGlyph {
  std::array<char, 4> bytes{};
  std::uint8_t length = 0;
  bool line_drawing = false;  // to be written in the line-drawing set
};

class GlyphEncoder {
 public:
  // `line_drawing` is the terminal's acsc: pairs of a VT100 line-drawing
  // letter and the byte the terminal shows it for.
  GlyphEncoder(const GlyphChoice& choice, std::string_view line_drawing);
  ~GlyphEncoder();
  GlyphEncoder(const GlyphEncoder&) = delete;
  GlyphEncoder& operator=(const GlyphEncoder&) = delete;

  GlyphMode mode() const { return mode_; }
  TerminalGlyph Encode(char32_t character);

 private:
  bool InCodeset(char32_t character, TerminalGlyph& glyph);

  GlyphMode mode_;
  std::array<char, 128> line_drawing_{};  // the terminal's byte for each letter; 0 none
  iconv_t to_codeset_;                    // (iconv_t)-1: none
};

}  // namespace taviron
