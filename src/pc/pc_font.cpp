#include "pc/pc_font.h"

#include <algorithm>
#include <optional>

#include "pc/cp437.h"

namespace taviron {
namespace {

constexpr std::uint8_t kUnknown = '?';

// Codes that are never free: 0 (a blank), the controls the text console acts
// on (bell, backspace, line feed, carriage return), and the codes the
// program's own drawing uses beyond ASCII: the marker (10h), the arrows of
// the help line (18h, 19h), the backdrop (B0h), the lines of every frame
// style, the bar (DFh) and the rule.
constexpr std::array<std::uint8_t, 30> kReserved = {
    0x00, 0x07, 0x08, 0x0A, 0x0D, 0x10, 0x18, 0x19, 0xB0, 0xB3, 0xB7, 0xB8, 0xBA, 0xBB, 0xBC,
    0xBD, 0xBE, 0xBF, 0xC0, 0xC4, 0xC8, 0xC9, 0xCD, 0xD3, 0xD4, 0xD5, 0xD6, 0xD9, 0xDA, 0xDF};

// The codes a run may give, those least likely in a text first: the pictures
// of the control codes, the house and the no-break space, the box and block
// characters, the Greek and mathematical ones, the accented letters last.
constexpr auto kFreeCodes = [] {
  std::array<std::uint8_t, 256 - 95 - kReserved.size()> codes{};
  std::size_t count = 0;
  const auto add = [&](int first, int last) {
    for (int code = first; code <= last; ++code) {
      if (std::find(kReserved.begin(), kReserved.end(), code) == kReserved.end()) {
        codes[count++] = static_cast<std::uint8_t>(code);
      }
    }
  };
  add(0x01, 0x1F);
  add(0x7F, 0x7F);
  add(0xFF, 0xFF);
  add(0xB0, 0xDF);
  add(0xE0, 0xFE);
  add(0x80, 0xAF);
  if (count != codes.size()) throw "every code is either reserved, ASCII or free";
  return codes;
}();

// The code given to a character, if any.
std::optional<std::uint8_t> GivenCode(const PcFont& font, char32_t character) {
  for (int code = 1; code < 256; ++code) {
    const auto index = static_cast<std::size_t>(code);
    if (font.given[index] && code != font.table.right_half &&
        font.table.characters[index] == character) {
      return static_cast<std::uint8_t>(code);
    }
  }
  return std::nullopt;
}

std::optional<std::uint8_t> GiveCode(PcFont& font, char32_t character, bool wide) {
  while (font.next_free < kFreeCodes.size()) {
    const std::uint8_t code = kFreeCodes[font.next_free++];
    if (font.in_texts[code]) continue;
    font.given.set(code);
    font.table.characters[code] = character;
    font.table.wide[code] = wide;
    return code;
  }
  return std::nullopt;
}

// True when at least `count` codes are left to give.
bool CodesLeft(const PcFont& font, std::size_t count) {
  for (std::size_t index = font.next_free; index < kFreeCodes.size() && count > 0; ++index) {
    if (!font.in_texts[kFreeCodes[index]]) --count;
  }
  return count == 0;
}

bool IsPaired(const FontTable& font, std::uint16_t left, std::uint16_t right) {
  return font.wide[left & 0xFF] && (right & 0xFF) == font.right_half && (left >> 8) == (right >> 8);
}

template <class AppendCode>
std::string FontTextWith(const FontTable& font, std::string_view pc_text, AppendCode append_code) {
  std::string text;
  for (std::size_t index = 0; index < pc_text.size(); ++index) {
    const auto code = static_cast<std::uint8_t>(pc_text[index]);
    const bool wide = font.wide[code];
    const bool right_half = font.right_half != 0 && code == font.right_half;
    const bool paired_left = wide && index + 1 < pc_text.size() &&
                             static_cast<std::uint8_t>(pc_text[index + 1]) == font.right_half;
    const bool paired_right =
        right_half && index > 0 && font.wide[static_cast<std::uint8_t>(pc_text[index - 1])];
    if ((wide && !paired_left) || (right_half && !paired_right)) {
      text += static_cast<char>(kUnknown);
    } else if (!right_half) {
      append_code(text, code);
    }
  }
  return text;
}

}  // namespace

FontTable::FontTable() {
  for (int code = 0; code < 256; ++code) {
    characters[static_cast<std::size_t>(code)] = Cp437Glyph(static_cast<std::uint8_t>(code));
  }
}

std::span<const std::uint8_t> FreeCodes() { return kFreeCodes; }

void NoteTextCodes(PcFont& font, std::string_view pc_text) {
  for (const char c : pc_text) font.in_texts.set(static_cast<std::uint8_t>(c));
}

std::uint8_t CodeFor(PcFont& font, char32_t character, bool wide) {
  if (character < 0x20 || character == 0x7F) {
    const auto code = static_cast<std::uint8_t>(character);
    if (!font.given[code]) {
      font.in_texts.set(code);
      return code;
    }
    character = Cp437Glyph(code);  // a control character stands for the PC's picture of it
  }
  if (character < 0x80) return static_cast<std::uint8_t>(character);  // ASCII is never given
  if (const auto given = GivenCode(font, character)) return *given;
  if (!wide) {
    const auto own = Cp437Code(character);
    if (own && !font.given[*own]) {
      font.in_texts.set(*own);
      return *own;
    }
  }
  if (wide && font.table.right_half == 0) {
    if (!CodesLeft(font, 2)) return kUnknown;
    font.table.right_half = *GiveCode(font, kRightHalf, false);
  }
  return GiveCode(font, character, wide).value_or(kUnknown);
}

void ReplaceLoneHalves(const FontTable& font, std::span<std::uint16_t> row) {
  if (font.right_half == 0) return;
  const auto unknown = [](std::uint16_t cell) {
    return static_cast<std::uint16_t>((cell & 0xFF00) | kUnknown);
  };
  for (std::size_t index = 0; index < row.size(); ++index) {
    const std::uint16_t cell = row[index];
    if (font.wide[cell & 0xFF]) {
      if (index + 1 < row.size() && IsPaired(font, cell, row[index + 1])) {
        ++index;  // the pair stays
      } else {
        row[index] = unknown(cell);
      }
    } else if ((cell & 0xFF) == font.right_half) {
      row[index] = unknown(cell);  // a right half without the left half before it
    }
  }
}

std::string FontText(const FontTable& font, std::string_view pc_text) {
  return FontTextWith(font, pc_text, [&font](std::string& text, std::uint8_t code) {
    AppendUtf8(text, font.characters[code]);
  });
}

std::string VisibleFontText(const FontTable& font, std::string_view pc_text) {
  return FontTextWith(font, pc_text, [&font](std::string& text, std::uint8_t code) {
    const char32_t character = font.characters[code];
    if (character == Cp437Glyph(code)) {
      text += VisibleText(std::string_view(reinterpret_cast<const char*>(&code), 1));
    } else {
      AppendUtf8(text, character);
    }
  });
}

}  // namespace taviron
