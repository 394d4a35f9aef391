#include "pc/unicode_cells.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace taviron {
namespace {

// The class of every character from `first` up to the next range's first.
struct ClassRange {
  char32_t first;
  CellClass cell_class;
};

struct Composition {
  char32_t first;
  char32_t second;
  char32_t composed;
};

constexpr auto kNarrow = CellClass::kNarrow;
constexpr auto kWide = CellClass::kWide;
constexpr auto kJoining = CellClass::kJoining;
constexpr auto kJoiner = CellClass::kJoiner;
constexpr auto kRegional = CellClass::kRegional;
constexpr auto kUnshown = CellClass::kUnshown;

#include "pc/unicode_table.inc"

// Hangul syllables compose by arithmetic rather than by table.
constexpr char32_t kLeadFirst = 0x1100, kVowelFirst = 0x1161, kTrailFirst = 0x11A7;
constexpr char32_t kSyllableFirst = 0xAC00;
constexpr char32_t kLeads = 19, kVowels = 21, kTrails = 28, kSyllables = kLeads * kVowels * kTrails;

std::optional<char32_t> ComposedHangul(char32_t first, char32_t second) {
  if (first >= kLeadFirst && first < kLeadFirst + kLeads && second >= kVowelFirst &&
      second < kVowelFirst + kVowels) {
    return kSyllableFirst + ((first - kLeadFirst) * kVowels + second - kVowelFirst) * kTrails;
  }
  const bool without_trail = first >= kSyllableFirst && first < kSyllableFirst + kSyllables &&
                             (first - kSyllableFirst) % kTrails == 0;
  if (without_trail && second > kTrailFirst && second < kTrailFirst + kTrails) {
    return first + second - kTrailFirst;
  }
  return std::nullopt;
}

// The one character that a character and one joining character after it
// compose into, if any.
std::optional<char32_t> ComposedPair(char32_t first, char32_t second) {
  if (const auto hangul = ComposedHangul(first, second)) return hangul;
  const auto found =
      std::lower_bound(kCompositions.begin(), kCompositions.end(), Composition{first, second, 0},
                       [](const Composition& a, const Composition& b) {
                         return a.first != b.first ? a.first < b.first : a.second < b.second;
                       });
  if (found == kCompositions.end() || found->first != first || found->second != second) {
    return std::nullopt;
  }
  return found->composed;
}

}  // namespace

CellClass CellClassOf(char32_t character) {
  const auto after =
      std::upper_bound(kClassRanges.begin(), kClassRanges.end(), character,
                       [](char32_t value, const ClassRange& range) { return value < range.first; });
  return after == kClassRanges.begin() ? kUnshown : std::prev(after)->cell_class;
}

// Composed pair by pair, which serves the canonical order that decomposed
// text comes in.
std::optional<char32_t> ComposedCharacter(std::u32string_view characters) {
  if (characters.empty()) return std::nullopt;
  std::optional<char32_t> composed = characters.front();
  for (const char32_t next : characters.substr(1)) {
    composed = ComposedPair(*composed, next);
    if (!composed) return std::nullopt;
  }
  return composed;
}

}  // namespace taviron
