#include "pc/pc_keys.h"

#include <string_view>

namespace taviron {

KeyStroke AltLetterKey(char letter) {
  // Scan codes run along the keyboard rows: Q..P 10h, A..L 1Eh, Z..M 2Ch.
  constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  constexpr std::uint8_t kRowStarts[] = {0x10, 0x1E, 0x2C};
  const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 32) : letter;
  for (int row = 0; row < 3; ++row) {
    const std::size_t at = kRows[row].find(upper);
    if (at != std::string_view::npos)
      return ExtendedKey(static_cast<std::uint8_t>(kRowStarts[row] + at));
  }
  return CharacterKey(static_cast<std::uint8_t>(letter));
}

}  // namespace taviron
