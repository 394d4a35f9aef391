/*
 * Maps code page 437 bytes to the Unicode glyphs the PC shows, and those glyphs back to bytes. It
 * also writes the results as UTF-8. A byte indexes the glyph table directly. The reverse lookup
 * binary-searches a second table of (glyph, code) pairs, sorted once at compile time. Cp437ToUtf8
 * and VisibleText both pass their glyphs through AppendUtf8; VisibleText first turns control bytes
 * into caret pairs.
 */
#include "pc/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace taviron {
namespace {

// clang-format off
constexpr std::array<char16_t, 256> kGlyphs = {
    // 00h-1Fh: the PC's pictures for the control codes
    u' ', u'☺', u'☻', u'♥', u'♦', u'♣', u'♠', u'•', u'◘', u'○', u'◙', u'♂', u'♀', u'♪', u'♫', u'☼',
    u'►', u'◄', u'↕', u'‼', u'¶', u'§', u'▬', u'↨', u'↑', u'↓', u'→', u'←', u'∟', u'↔', u'▲', u'▼',
    // 20h-7Fh: ASCII, with the house at 7Fh
    u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'[', u'\\', u']', u'^', u'_',
    u'`', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'{', u'|', u'}', u'~', u'⌂',
    // 80h-FFh
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00A0',
};
// clang-format on

// (glyph, code) pairs sorted by glyph, for typed characters. Byte 0 is left
// out so that a blank is typed as 20h.
constexpr auto kCodesByGlyph = [] {
  // There are 255 slots because code 0 is left out: index code - 1 holds the pair for that code.
  std::array<std::pair<char16_t, std::uint8_t>, 255> pairs{};
  for (int code = 1; code < 256; ++code) {
    pairs[static_cast<std::size_t>(code - 1)] = {kGlyphs[static_cast<std::size_t>(code)],
                                                 static_cast<std::uint8_t>(code)};
  }
  // Pairs sort by glyph, then by code, and the table is built at compile time.
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}();

}  // namespace

char32_t Cp437Glyph(std::uint8_t code) { return kGlyphs[code]; }

std::optional<std::uint8_t> Cp437Code(char32_t glyph) {
  // Every glyph in the table fits one UTF-16 unit, so a character above U+FFFF matches none.
  if (glyph > 0xFFFF) return std::nullopt;
  const auto key = static_cast<char16_t>(glyph);
  // Searching with code 0 lands on the first pair for that glyph, the one with the lowest code.
  const auto found = std::lower_bound(kCodesByGlyph.begin(), kCodesByGlyph.end(),
                                      std::pair<char16_t, std::uint8_t>{key, 0});
  if (found == kCodesByGlyph.end() || found->first != key) return std::nullopt;
  return found->second;
}

void AppendUtf8(std::string& text, char32_t character) {
  const auto byte = [&text](char32_t value) { text += static_cast<char>(value); };
  if (character < 0x80) {
    byte(character);
  } else if (character < 0x800) {
    // Two bytes for U+0080 to U+07FF: U+00E9 gives C0h|3 = C3h, then 80h|29h = A9h.
    byte(0xC0 | character >> 6);
    byte(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    byte(0xE0 | character >> 12);
    byte(0x80 | (character >> 6 & 0x3F));
    byte(0x80 | (character & 0x3F));
  } else {
    // Four bytes: the lead byte carries bits 18 to 20, and each following byte carries six bits.
    byte(0xF0 | character >> 18);
    byte(0x80 | (character >> 12 & 0x3F));
    byte(0x80 | (character >> 6 & 0x3F));
    byte(0x80 | (character & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string utf8;
  for (char c : text) AppendUtf8(utf8, Cp437Glyph(static_cast<std::uint8_t>(c)));
  return utf8;
}

std::string VisibleText(std::string_view text) {
  std::string visible;
  for (char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    // A control byte becomes a caret and the byte with bit 40h flipped: 01h gives ^A, 00h gives
    // ^@, 1Fh gives ^_, 7Fh gives ^? (3Fh).
    if (code < 0x20 || code == 0x7F) {
      visible += '^';
      visible += static_cast<char>(code ^ 0x40);
    } else {
      // Every other byte, 80h to FFh included, is written as its glyph in UTF-8.
      AppendUtf8(visible, Cp437Glyph(code));
    }
  }
  return visible;
}

}  // namespace taviron
