// The save index argument read as a whole number: a signed 32-bit integer in
// decimal, or in hexadecimal after "$".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace taviron {

// Leading blanks, an optional "+" or "-", then decimal digits or "$" and
// hexadecimal digits (either case), and nothing after them but blanks. A decimal value
// must lie in the signed 32-bit range; a hexadecimal one must fit in 32 bits
// and counts as negative when its top bit is set. Anything else gives nothing.
std::optional<std::int32_t> WholeNumber(std::string_view text);

}  // namespace taviron
