// The program's table agrees with libutf8proc, which it was made from.
#include <gtest/gtest.h>
#include <utf8proc.h>

#include <string>

#include "pc/unicode_cells.h"
#include "pc/unicode_library.h"

namespace taviron {
namespace {

TEST(UnicodeTable, EveryCharacterHasTheLibrarysClass) {
  int differences = 0;
  for (char32_t c = 0; c <= 0x10FFFF && differences < 10; ++c) {
    if (CellClassOf(c) != LibraryCellClass(c)) {
      ++differences;
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
    }
  }
}

// Each decomposed character composes pair by pair into what the library's
// composed form (NFC) is, Hangul syllables included.
TEST(UnicodeTable, DecomposedCharactersComposeAsTheLibraryComposesThem) {
  int differences = 0;
  for (char32_t c = 0x80; c <= 0x10FFFF && differences < 10; ++c) {
    utf8proc_int32_t parts[8];
    int boundclass = 0;
    const auto length = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), parts, 8,
                                                UTF8PROC_DECOMPOSE, &boundclass);
    if (length < 2 || length > 8) continue;
    std::u32string decomposed;
    for (int i = 0; i < length; ++i) decomposed += static_cast<char32_t>(parts[i]);
    if (ComposedCharacter(decomposed) != LibraryComposedCharacter(decomposed)) {
      ++differences;
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
    }
  }
}

}  // namespace
}  // namespace taviron
