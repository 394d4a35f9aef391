// The PC's character generator as a run loads it. The 256 codes show code
// page 437's characters, except codes the run gives to characters that code
// page 437 lacks, as an EGA or VGA is loaded with a national font: a text's
// character gets a code that neither the run's texts nor the program's own
// drawing uses, keeps it for the rest of the run, and "?" stands in for it
// once no such code is left. A wide character (two cells) takes its code
// followed by one shared "right half" code.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace taviron {

// The character the right-half code shows: nothing of its own, the wide
// character before it covers its cell.
constexpr char32_t kRightHalf = 0;

// What each code shows.
struct FontTable {
  FontTable();
  std::array<char32_t, 256> characters;  // Unicode characters; code page 437's at first
  std::bitset<256> wide;                 // codes of characters two cells wide
  std::uint8_t right_half = 0;           // the right-half code; 0 until a wide character came
};

// The run's font and what it needs to give codes.
struct PcFont {
  FontTable table;
  std::bitset<256> given;     // codes loaded with characters that code page 437 lacks
  std::bitset<256> in_texts;  // codes the run's texts use as their code page 437 characters
  std::size_t next_free = 0;  // the next of the free codes to look at
};

// The codes a run may give, in the order it gives them: none of them is
// ASCII, a control the text console acts on, or drawn by the program itself.
std::span<const std::uint8_t> FreeCodes();

// Codes the run's PC text uses as its code page 437 characters.
void NoteTextCodes(PcFont& font, std::string_view pc_text);

// The code of a character as the run shows it: one given to it before; else
// its code page 437 code, unless the run gave that code to another character;
// else a free code, given to it from now on; "?" when none is left. A wide
// character's code is followed by font.table.right_half on screen.
std::uint8_t CodeFor(PcFont& font, char32_t character, bool wide);

// The cells of one row (character, attribute in the high byte) made fit to
// show: each half of a wide character whose other half is not beside it in
// the same colours becomes "?" in its colours, so that no half glyph shows.
void ReplaceLoneHalves(const FontTable& font, std::span<std::uint16_t> row);

// UTF-8 text of PC text as the font shows it, a half without its other half
// beside it as "?". Visible text makes the control codes code page 437 keeps
// (00h-1Fh, 7Fh) visible as ^@ to ^_ and ^? where the run gave them no
// character, so that nothing in it can act on a terminal.
std::string FontText(const FontTable& font, std::string_view pc_text);
std::string VisibleFontText(const FontTable& font, std::string_view pc_text);

}  // namespace taviron
