#include "common/text.h"

#include <charconv>

namespace taviron {

namespace {

// The small letters of code page 437 whose capitals it also has, and those
// capitals: ç ü é ä å æ ö ñ σ φ.
constexpr std::string_view kSmallLetters = "\x87\x81\x82\x84\x86\x91\x94\xA4\xE5\xED";
constexpr std::string_view kCapitalLetters = "\x80\x9A\x90\x8E\x8F\x92\x99\xA5\xE4\xE8";

char UpperCaseLetter(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  const std::size_t letter = kSmallLetters.find(c);
  return letter == std::string_view::npos ? c : kCapitalLetters[letter];
}

}  // namespace

ShortString<255> UpperCaseText(std::string_view text) {
  ShortString<255> result;
  for (char c : text) {
    result += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return result;
}

ShortString<255> UpperCaseName(std::string_view name) {
  ShortString<255> result;
  for (char c : name) result += UpperCaseLetter(c);
  return result;
}

ShortString<11> IntegerText(std::int32_t value) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return ShortString<11>(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace taviron
