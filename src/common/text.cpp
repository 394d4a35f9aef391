#include "common/text.h"

#include <charconv>

namespace taviron {

ShortString<255> UpperCaseText(std::string_view text) {
  ShortString<255> result;
  for (char c : text) {
    result += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return result;
}

ShortString<11> IntegerText(std::int32_t value) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return ShortString<11>(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace taviron
