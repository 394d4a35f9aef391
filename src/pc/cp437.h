// Code page 437, the PC's character set: the glyph each byte shows on screen
// and the byte each such glyph is typed as. Codes 1 to 31 and 127 show as the
// PC's pictures (smileys, arrows, the house), never as control characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace taviron {

// The Unicode character the PC shows for a byte; 0 shows as a blank and FFh
// as a no-break space. Every result is one column wide.
char32_t Cp437Glyph(std::uint8_t code);

// The byte whose glyph is this character, or none. A blank is 20h.
std::optional<std::uint8_t> Cp437Code(char32_t glyph);

// Appends the UTF-8 form of a Unicode character (at most U+10FFFF).
void AppendUtf8(std::string& text, char32_t character);

// The UTF-8 text of code page 437 bytes as the PC shows them.
std::string Cp437ToUtf8(std::string_view text);

// The UTF-8 text of code page 437 bytes for a line of plain output: control
// bytes (00h-1Fh, 7Fh) made visible as ^@ to ^_ and ^?, the others as their
// glyphs, so that no byte can act on the terminal that shows the line.
std::string VisibleText(std::string_view text);

}  // namespace taviron
