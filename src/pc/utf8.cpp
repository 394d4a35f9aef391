#include "pc/utf8.h"

#include <algorithm>
#include <optional>

#include "common/text.h"
#include "pc/cp437.h"
#include "pc/unicode_cells.h"

namespace taviron {
namespace {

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

// One character of UTF-8 text: its value (none for a byte that is not part
// of a well-formed sequence) and the bytes it takes.
struct Utf8Character {
  std::optional<char32_t> value;
  std::string_view bytes;
};

// The character at position, which then moves past it.
Utf8Character NextCharacter(std::string_view text, std::size_t& position) {
  const std::size_t start = position;
  const auto value = DecodeUtf8(text, position);
  if (!value) position = start + 1;
  return {value, text.substr(start, position - start)};
}

// The ASCII bytes the text starts with: UTF-8 and code page 437 both hold
// them as themselves.
std::string_view AsciiPrefix(std::string_view text) {
  const auto end = std::find_if(text.begin(), text.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return text.substr(0, static_cast<std::size_t>(end - text.begin()));
}

// The printable ASCII bytes to copy as they are before the rest of the text:
// all of them, or all but the last when a character follows that may join it.
std::string_view AsciiToCopy(std::string_view text) {
  const auto end =
      std::find_if(text.begin(), text.end(), [](char c) { return c < 0x20 || c > 0x7E; });
  const std::string_view ascii = text.substr(0, static_cast<std::size_t>(end - text.begin()));
  if (ascii.size() == text.size() || ascii.empty()) return ascii;
  return ascii.substr(0, ascii.size() - 1);
}

CellClass ClassOf(char32_t character) {
  if (character < 0x80 || Cp437Code(character)) return CellClass::kNarrow;
  return CellClassOf(character);
}

// One character as a screen of cells shows it: a character and the joining
// characters after it, composed into one where Unicode has that character,
// else "?"; emoji sequences, flags and characters of no agreed width "?".
struct CellCharacter {
  char32_t character = '?';
  bool wide = false;
};

// The characters that make up the cell character at position, which then
// moves past them; true when they show as "?" whatever they compose into.
bool TakeCluster(std::string_view text, std::size_t& position, std::u32string& cluster) {
  const CellClass first = ClassOf(cluster.front());
  bool unshown = first != CellClass::kNarrow && first != CellClass::kWide;
  while (position < text.size()) {
    std::size_t next_position = position;
    const auto next = DecodeUtf8(text, next_position);
    if (!next) break;
    const CellClass next_class = ClassOf(*next);
    const bool flag =
        first == CellClass::kRegional && next_class == CellClass::kRegional && cluster.size() == 1;
    if (next_class != CellClass::kJoining && next_class != CellClass::kJoiner && !flag) break;
    cluster += *next;
    position = next_position;
    if (next_class != CellClass::kJoining) unshown = true;
    if (next_class == CellClass::kJoiner && position < text.size()) {
      if (const auto joined = DecodeUtf8(text, position)) cluster += *joined;
    }
  }
  return unshown;
}

std::optional<CellCharacter> NextCellCharacter(std::string_view text, std::size_t& position) {
  const auto first = DecodeUtf8(text, position);
  if (!first) return std::nullopt;
  std::u32string cluster(1, *first);
  if (TakeCluster(text, position, cluster)) return CellCharacter{};
  const auto character = cluster.size() == 1 ? first : ComposedCharacter(cluster);
  if (!character) return CellCharacter{};
  switch (ClassOf(*character)) {
    case CellClass::kNarrow:
      return CellCharacter{.character = *character};
    case CellClass::kWide:
      return CellCharacter{.character = *character, .wide = true};
    default:
      return CellCharacter{};
  }
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
  std::size_t position = 0;
  while (position < bytes.size()) {
    position += AsciiPrefix(bytes.substr(position)).size();
    if (position < bytes.size() && !NextCharacter(bytes, position).value) return false;
  }
  return true;
}

std::string Utf8ToPcText(std::string_view text, PcFont& font, std::size_t most) {
  std::string result;
  std::size_t position = 0;
  while (position < text.size() && result.size() < most) {
    const std::string_view ascii = AsciiToCopy(text.substr(position, most - result.size()));
    if (!ascii.empty()) {
      result += ascii;
      position += ascii.size();
      continue;
    }
    const auto cell = NextCellCharacter(text, position);
    if (!cell || result.size() + (cell->wide ? 2 : 1) > most) break;
    const std::uint8_t code = CodeFor(font, cell->character, cell->wide);
    result += static_cast<char>(code);
    if (code != '?' && cell->wide) result += static_cast<char>(font.table.right_half);
  }
  return result;
}

void NoteUtf8TextCodes(std::string_view text, PcFont& font) {
  std::size_t position = 0;
  while (position < text.size()) {
    position += AsciiToCopy(text.substr(position)).size();
    if (position == text.size()) break;
    const auto cell = NextCellCharacter(text, position);
    if (!cell) break;
    if (cell->character < 0x20 || cell->character == 0x7F) {
      NoteTextCodes(font, std::string(1, static_cast<char>(cell->character)));
    } else if (const auto code = Cp437Code(cell->character); code && !cell->wide) {
      NoteTextCodes(font, std::string(1, static_cast<char>(*code)));
    }
  }
}

std::string UpperCaseUtf8Name(std::string_view utf8) {
  std::string result;
  std::size_t position = 0;
  while (position < utf8.size()) {
    const Utf8Character character = NextCharacter(utf8, position);
    const char32_t value = character.value.value_or(0xFFFF);
    const auto code = value < 0x80 ? static_cast<std::uint8_t>(value) : Cp437Code(value);
    if (!code) {
      result.append(character.bytes);
      continue;
    }
    const char small = static_cast<char>(*code);
    const std::uint8_t capital = UpperCaseName(std::string_view(&small, 1))[0];
    AppendUtf8(result, capital == *code ? value : Cp437Glyph(capital));
  }
  return result;
}

std::string VisibleUtf8(std::string_view text) {
  std::string visible;
  std::size_t position = 0;
  while (position < text.size()) {
    const Utf8Character character = NextCharacter(text, position);
    const char32_t value = character.value.value_or(0x80);  // shown as a C1 control
    if (value < 0x20 || value == 0x7F) {
      visible += '^';
      visible += static_cast<char>(value ^ 0x40);
    } else if (value >= 0x80 && value < 0xA0) {
      visible += '?';
    } else {
      visible.append(character.bytes);
    }
  }
  return visible;
}

}  // namespace taviron
