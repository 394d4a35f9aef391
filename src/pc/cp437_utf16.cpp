/*
 * Converts between UTF-16 text and code page 437 bytes, one byte per character. Units and bytes
 * below 20h stay control codes rather than becoming the PC's pictures, and a character with no
 * code becomes '?'.
 */
#include "pc/cp437_utf16.h"

#include "pc/cp437.h"

namespace taviron {
namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

char Cp437Char(char16_t unit) {
  if (unit < 0x20) return static_cast<char>(unit);
  return static_cast<char>(Cp437Code(unit).value_or('?'));
}

}  // namespace

std::string Cp437FromUtf16(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes += Cp437Char(text[i]);
    // A high surrogate has no code and already gave '?', so its low surrogate is skipped: one '?'
    // per character above U+FFFF.
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
  }
  return bytes;
}

std::u16string Cp437ToUtf16(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (char byte : text) {
    const auto code = static_cast<std::uint8_t>(byte);
    units += code < 0x20 ? static_cast<char16_t>(code) : static_cast<char16_t>(Cp437Glyph(code));
  }
  return units;
}

}  // namespace taviron
