// Text helpers shared by every subsystem.
#pragma once

#include <cstdint>

#include "common/short_string.h"

namespace taviron {

// A copy in which "a" to "z" become "A" to "Z"; every other byte, those above
// 127 included, is unchanged.
ShortString<255> UpperCaseText(std::string_view text);

// A file name as messages show it: as UpperCaseText, and the code page 437
// small letters that have a capital in code page 437 become it ("é" 82h
// becomes "É" 90h); every other byte, "â" 83h for one, is unchanged.
ShortString<255> UpperCaseName(std::string_view name);

// The decimal text of a signed 32-bit value: "-" before a negative value, no
// leading zeros or blanks.
ShortString<11> IntegerText(std::int32_t value);

}  // namespace taviron
