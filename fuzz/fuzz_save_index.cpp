// The save index conversion fed any text: it agrees with a reference reading
// built on the standard library's number parser, and every 32-bit value
// written in decimal or in "$" hexadecimal, with blanks, sign and case as a
// user may type them, reads back as itself.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "common/text.h"
#include "driver/save_index.h"
#include "fuzz_input.h"

namespace taviron {
namespace {

// Blanks, a sign, "$" for hexadecimal, then digits, then blanks: the value
// within the signed 32-bit range (hexadecimal: any 32 bits, two's complement).
std::optional<std::int32_t> ReferenceNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const bool hexadecimal = !text.empty() && text.front() == '$';
  if (hexadecimal) text.remove_prefix(1);
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  std::uint64_t magnitude = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, magnitude, hexadecimal ? 16 : 10);
  if (error != std::errc() || stop != end) return std::nullopt;
  if (hexadecimal) {
    if (magnitude > 0xFFFFFFFFu) return std::nullopt;
    const auto bits = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
  }
  if (magnitude > (negative ? 0x80000000u : 0x7FFFFFFFu)) return std::nullopt;
  const auto value = static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::string HexText(std::uint32_t value, bool upper) {
  char digits[9];
  std::snprintf(digits, sizeof digits, upper ? "%X" : "%x", value);
  return std::string("$") + digits;
}

void CheckRoundTrip(std::int32_t value, std::uint8_t style) {
  const std::string blanks(style % 4, ' ');
  const std::string after(style / 16 % 4, ' ');
  const std::string decimal =
      blanks + (style & 4 && value >= 0 ? "+" : "") + IntegerText(value).Str() + after;
  FuzzCheck(WholeNumber(decimal) == value, "decimal text reads back as its value");
  const std::string hexadecimal =
      blanks + HexText(static_cast<std::uint32_t>(value), (style & 8) != 0) + after;
  FuzzCheck(WholeNumber(hexadecimal) == value, "hexadecimal text reads back as its value");
}

}  // namespace
}  // namespace taviron

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taviron;
  const std::string text(reinterpret_cast<const char*>(data), size);
  FuzzCheck(WholeNumber(text) == ReferenceNumber(text), "agrees with the reference reading");

  FuzzInput input = MakeFuzzInput(data, size);
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits = bits << 8 | TakeByte(input);
  CheckRoundTrip(static_cast<std::int32_t>(bits), TakeByte(input));
  return 0;
}
