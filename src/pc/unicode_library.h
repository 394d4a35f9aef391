// The Unicode answers of unicode_cells.h straight from libutf8proc: the
// source that tools/unicode_table_maker.cpp makes the program's table from,
// and that the tests check the table against. Not part of the program.
#pragma once

#include <optional>
#include <string_view>

#include "pc/unicode_cells.h"

namespace taviron {

CellClass LibraryCellClass(char32_t character);

// The library's composed form (NFC) of the characters, if it is one character.
std::optional<char32_t> LibraryComposedCharacter(std::u32string_view characters);

}  // namespace taviron
