// Code page 437 text to and from UTF-16, the form the Windows API takes: the
// command line, the environment and file names.
#pragma once

#include <string>
#include <string_view>

namespace taviron {

// Characters without a code page 437 byte (a surrogate pair counts as one)
// become "?"; control characters keep their code.
std::string Cp437FromUtf16(std::u16string_view text);
std::u16string Cp437ToUtf16(std::string_view text);

}  // namespace taviron
