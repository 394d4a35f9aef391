#include "pc/unicode_cells.h"
#include "pc/unicode_table.h"

namespace taviron {

CellClass CellClassOf(char32_t character) { return TableCellClass(character); }

// Composed pair by pair, which serves the canonical order that decomposed
// text comes in.
std::optional<char32_t> ComposedCharacter(std::u32string_view characters) {
  if (characters.empty()) return std::nullopt;
  std::optional<char32_t> composed = characters.front();
  for (const char32_t next : characters.substr(1)) {
    composed = TableComposedPair(*composed, next);
    if (!composed) return std::nullopt;
  }
  return composed;
}

}  // namespace taviron
