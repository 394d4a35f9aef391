// The Unicode answers of unicode_cells.h from a table, for builds without the
// Unicode library: unicode_table.inc, made from that library by
// tools/unicode_table_maker.cpp (a test checks that the two agree).
#pragma once

#include <optional>

#include "pc/unicode_cells.h"

namespace taviron {

CellClass TableCellClass(char32_t character);

// The one character that a character and one joining character after it
// compose into, if any.
std::optional<char32_t> TableComposedPair(char32_t first, char32_t second);

}  // namespace taviron
