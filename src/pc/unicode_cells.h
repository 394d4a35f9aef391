// What Unicode says of a character that a screen of character cells needs:
// how many cells it takes, whether it belongs to the character before it,
// and which characters compose into one. A table made from libutf8proc
// answers (unicode_table.inc, by tools/unicode_table_maker.cpp; a test checks
// it against the library): the library's own tables are ten times its size,
// and they would be most of the program's memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace taviron {

enum class CellClass : std::uint8_t {
  kNarrow,    // one cell
  kWide,      // two cells: CJK, full-width forms
  kJoining,   // part of the character before it: combining marks, variation selectors
  kJoiner,    // the zero width joiner: joins the characters on both sides into one
  kRegional,  // a regional indicator: two of them make a flag
  kUnshown,   // no width terminals agree on: emoji, controls, format, private use, unassigned
};

CellClass CellClassOf(char32_t character);

// The one character that a character and the joining characters after it
// compose into (Unicode's composed form, NFC), if there is one.
std::optional<char32_t> ComposedCharacter(std::u32string_view characters);

}  // namespace taviron
