// Writes src/pc/unicode_table.inc to standard output: the class of
// every character (unicode_cells.h) as ranges, and the pairs that compose
// into one character, as the system's libutf8proc has them. The program
// takes the table instead of the library (a tenth of its size):
//   build/src/pc/unicode_table_maker > src/pc/unicode_table.inc
#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/unicode_library.h"

namespace {

using taviron::CellClass;

const char* NameOf(CellClass cell_class) {
  switch (cell_class) {
    case CellClass::kNarrow:
      return "kNarrow";
    case CellClass::kWide:
      return "kWide";
    case CellClass::kJoining:
      return "kJoining";
    case CellClass::kJoiner:
      return "kJoiner";
    case CellClass::kRegional:
      return "kRegional";
    case CellClass::kUnshown:
      return "kUnshown";
  }
  return "kUnshown";
}

constexpr char32_t kLast = 0x10FFFF;

bool IsHangulSyllable(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

void WriteRanges() {
  std::string lines;
  int count = 0;
  CellClass previous = CellClass::kUnshown;
  for (char32_t c = 0; c <= kLast; ++c) {
    const CellClass cell_class = taviron::LibraryCellClass(c);
    if (c != 0 && cell_class == previous) continue;
    char line[64];
    std::snprintf(line, sizeof line, "    {0x%04X, %s},\n", static_cast<unsigned>(c),
                  NameOf(cell_class));
    lines += line;
    previous = cell_class;
    ++count;
  }
  std::printf("constexpr std::array<ClassRange, %d> kClassRanges = {{\n%s}};\n\n", count,
              lines.c_str());
}

// Each character that is the composed form of a shorter composed character
// and one more: the last of its canonical decomposition.
void WriteCompositions() {
  std::vector<std::array<char32_t, 3>> compositions;
  for (char32_t c = 0x80; c <= kLast; ++c) {
    if (IsHangulSyllable(c)) continue;
    utf8proc_int32_t parts[8];
    int boundclass = 0;
    const auto length = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), parts, 8,
                                                UTF8PROC_DECOMPOSE, &boundclass);
    if (length < 2 || length > 8) continue;
    std::u32string start;
    for (int i = 0; i + 1 < length; ++i) start += static_cast<char32_t>(parts[i]);
    const auto first = taviron::LibraryComposedCharacter(start);
    const auto second = static_cast<char32_t>(parts[length - 1]);
    if (!first || taviron::LibraryComposedCharacter(std::u32string{*first, second}) != c) continue;
    compositions.push_back({*first, second, c});
  }
  std::sort(compositions.begin(), compositions.end());
  std::printf("constexpr std::array<Composition, %zu> kCompositions = {{\n", compositions.size());
  for (const auto& [first, second, composed] : compositions) {
    std::printf("    {0x%04X, 0x%04X, 0x%04X},\n", static_cast<unsigned>(first),
                static_cast<unsigned>(second), static_cast<unsigned>(composed));
  }
  std::printf("}};\n");
}

}  // namespace

int main() {
  std::printf("// Made by tools/unicode_table_maker.cpp from libutf8proc %s; do not edit.\n",
              utf8proc_version());
  std::printf("// clang-format off\n");
  WriteRanges();
  WriteCompositions();
  std::printf("// clang-format on\n");
  return 0;
}
