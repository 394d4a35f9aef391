#include "driver/menu_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/cp437.h"

namespace taviron {
namespace {

constexpr char kCtrlZ = 0x1A;
// A menu needs a heading and 18 entries; no real menu file comes near this,
// and a file that never ends (a device) must not read forever.
constexpr std::size_t kMostTextBytes = 1 << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// How a UTF-8 sequence goes on from its first byte: its length (0 for a byte
// that cannot start one), the value bits of that byte and the smallest value
// the length may carry (anything below is an overlong form).
struct SequenceForm {
  std::size_t length = 0;
  unsigned value_bits = 0;
  char32_t smallest = 0;
};

SequenceForm FormOf(unsigned char lead) {
  if (lead < 0x80) return {1, 0x7F, 0};
  if (lead < 0xC0) return {};
  if (lead < 0xE0) return {2, 0x1F, 0x80};
  if (lead < 0xF0) return {3, 0x0F, 0x800};
  if (lead < 0xF8) return {4, 0x07, 0x10000};
  return {};
}

// The character that starts at position, which then moves past it; nothing
// when the bytes there are not a well-formed UTF-8 sequence (overlong forms,
// surrogates and values past U+10FFFF included).
std::optional<char32_t> DecodeUtf8(std::string_view bytes, std::size_t& position) {
  const auto lead = static_cast<unsigned char>(bytes[position]);
  const SequenceForm form = FormOf(lead);
  if (form.length == 0 || form.length > bytes.size() - position) return std::nullopt;
  char32_t value = lead & form.value_bits;
  for (std::size_t i = 1; i < form.length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[position + i]);
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (byte & 0x3Fu);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  if (value < form.smallest || surrogate || value > 0x10FFFF) return std::nullopt;
  position += form.length;
  return value;
}

bool IsUtf8(std::string_view bytes) {
  std::size_t position = 0;
  while (position < bytes.size()) {
    if (!DecodeUtf8(bytes, position)) return false;
  }
  return true;
}

char Cp437Character(char32_t character) {
  if (character < 0x80) return static_cast<char>(character);
  return static_cast<char>(Cp437Code(character).value_or('?'));
}

// The first 80 characters of a line of valid UTF-8, as code page 437.
ShortString<80> Utf8Line(std::string_view line) {
  ShortString<80> result;
  std::size_t position = 0;
  while (position < line.size() && result.size() < result.capacity()) {
    const auto character = DecodeUtf8(line, position);
    if (!character) break;
    result += Cp437Character(*character);
  }
  return result;
}

}  // namespace

MenuText ReadMenuText(DosFile& file) {
  MenuText text;
  std::array<char, 4096> block{};
  for (bool more = true; more;) {
    const std::string_view got(block.data(), ReadBytes(file, block.data(), block.size()));
    const std::size_t stop = got.find(kCtrlZ);
    text.bytes.append(got.substr(0, stop));
    more = !got.empty() && stop == std::string_view::npos && text.bytes.size() < kMostTextBytes;
  }
  CloseFile(file);
  if (text.bytes.find('\r') == std::string::npos) text.line_end = '\n';
  text.utf8 = IsUtf8(text.bytes);
  if (text.utf8 && text.bytes.starts_with(kByteOrderMark)) text.position = kByteOrderMark.size();
  return text;
}

bool AtEnd(const MenuText& text) { return text.position >= text.bytes.size(); }

ShortString<80> ReadLine(MenuText& text) {
  const std::string_view rest = std::string_view(text.bytes).substr(text.position);
  const std::size_t end = std::min(rest.find(text.line_end), rest.size());
  const std::string_view line = rest.substr(0, end);
  text.position += end;
  if (end < rest.size()) text.position += rest.substr(end, 2) == "\r\n" ? 2 : 1;
  return text.utf8 ? Utf8Line(line) : ShortString<80>(line);
}

}  // namespace taviron
