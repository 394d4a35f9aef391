// UTF-8 text as the PC shows it: each character as its code page 437 byte,
// ASCII as itself, "é", "─", "░" ... as their PC characters, and anything the
// PC has no character for as "?". Well-formed means no overlong forms, no
// surrogates and nothing past U+10FFFF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace taviron {

// True when the bytes are well-formed UTF-8 throughout.
bool IsUtf8(std::string_view bytes);

// The code page 437 text of the first `most` characters of UTF-8 text; it
// ends early at a byte that is not well-formed UTF-8.
std::string Utf8ToCp437(std::string_view text, std::size_t most = std::string_view::npos);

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
