// UTF-8 text as the PC shows it: ASCII as itself, "é", "─", "░" ... as their
// code page 437 codes, other characters as the codes the run's font gives
// them. Well-formed means no overlong forms, no
// surrogates and nothing past U+10FFFF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pc/pc_font.h"

namespace taviron {

// True when the bytes are well-formed UTF-8 throughout.
bool IsUtf8(std::string_view bytes);

// The PC text of the first `most` cells of UTF-8 text, by the run's font:
// each character as its code (CodeFor), a wide one followed by the
// right-half code, a character and the combining marks after it as the one
// character they compose into; "?" for what has no such character, for
// emoji sequences and flags, and for characters of no agreed width (emoji,
// controls, private use). It ends early at a byte that is not well-formed
// UTF-8, and before a wide character that the cells left cannot hold.
std::string Utf8ToPcText(std::string_view text, PcFont& font,
                         std::size_t most = std::string_view::npos);

// Notes the code page 437 codes that UTF-8 text will use (NoteTextCodes), so
// that none of them is given to another character later in the run.
void NoteUtf8TextCodes(std::string_view text, PcFont& font);

// UTF-8 text of a file name upper-cased as messages show names
// (UpperCaseName): each character that code page 437 has becomes the capital
// the code page has for it, if any ("é" becomes "É"); every other character,
// and every byte that is not well-formed UTF-8, stays as it is.
std::string UpperCaseUtf8Name(std::string_view utf8);

// UTF-8 text for a line of plain output: the control characters 00h-1Fh and
// 7Fh shown as ^@ to ^_ and ^?, the C1 control characters and every byte that
// is not well-formed UTF-8 as "?", so that nothing in it can act on the
// terminal that shows the line.
std::string VisibleUtf8(std::string_view text);

}  // namespace taviron
