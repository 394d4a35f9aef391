// Text helpers shared by every subsystem.
#pragma once

#include <cstdint>

#include "common/short_string.h"

namespace taviron {

// A copy in which "a" to "z" become "A" to "Z"; every other byte, those above
// 127 included, is unchanged.
ShortString<255> UpperCaseText(std::string_view text);

// The decimal text of a signed 32-bit value: "-" before a negative value, no
// leading zeros or blanks.
ShortString<11> IntegerText(std::int32_t value);

}  // namespace taviron
