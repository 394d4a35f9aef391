/*
 * Answers the cell class and composition questions from libutf8proc directly. LibraryCellClass
 * tries the grapheme break class first, then the general category, and only then the library's
 * character width, so joining and unshown characters are settled before width counts.
 * LibraryComposedCharacter encodes the characters as UTF-8, lets the library bring them to NFC and
 * accepts the result only when it is a single character.
 */
#include "pc/unicode_library.h"

#include <utf8proc.h>

#include <memory>
#include <string>

#include "pc/cp437.h"

namespace taviron {
namespace {

// Frees the library's NFC result, which the library allocates with malloc.
struct FreeResult {
  void operator()(utf8proc_uint8_t* bytes) const { std::free(bytes); }
};

}  // namespace

CellClass LibraryCellClass(char32_t character) {
  const auto code_point = static_cast<utf8proc_int32_t>(character);
  const utf8proc_property_t* property = utf8proc_get_property(code_point);
  switch (property->boundclass) {
    case UTF8PROC_BOUNDCLASS_EXTEND:
    case UTF8PROC_BOUNDCLASS_SPACINGMARK:
    case UTF8PROC_BOUNDCLASS_V:  // Hangul vowel and final jamo compose with the syllable before
    case UTF8PROC_BOUNDCLASS_T:
    case UTF8PROC_BOUNDCLASS_E_MODIFIER:
      return CellClass::kJoining;
    case UTF8PROC_BOUNDCLASS_ZWJ:
      return CellClass::kJoiner;
    case UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR:
      return CellClass::kRegional;
    case UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC:
    case UTF8PROC_BOUNDCLASS_E_BASE:
    case UTF8PROC_BOUNDCLASS_E_BASE_GAZ:
    case UTF8PROC_BOUNDCLASS_GLUE_AFTER_ZWJ:
    case UTF8PROC_BOUNDCLASS_E_ZWG:
    case UTF8PROC_BOUNDCLASS_PREPEND:
    case UTF8PROC_BOUNDCLASS_CONTROL:
    case UTF8PROC_BOUNDCLASS_CR:
    case UTF8PROC_BOUNDCLASS_LF:
      return CellClass::kUnshown;
    default:
      break;
  }
  // Reached only by characters whose break class left them undecided, so marks already returned as
  // joining keep that class.
  switch (property->category) {
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_CO:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return CellClass::kUnshown;
    default:
      break;
  }
  // A width of 0, or any other width left after the checks above, counts as unshown.
  switch (utf8proc_charwidth(code_point)) {
    case 1:
      return CellClass::kNarrow;
    case 2:
      return CellClass::kWide;
    default:
      return CellClass::kUnshown;
  }
}

std::optional<char32_t> LibraryComposedCharacter(std::u32string_view characters) {
  // NUL would end the C string the library takes: it composes with nothing.
  if (characters.find(U'\0') != std::u32string_view::npos) {
    return characters.size() == 1 ? std::optional<char32_t>(U'\0') : std::nullopt;
  }
  std::string text;
  for (const char32_t character : characters) AppendUtf8(text, character);
  const std::unique_ptr<utf8proc_uint8_t, FreeResult> composed(
      utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(text.c_str())));
  if (!composed) return std::nullopt;
  utf8proc_int32_t first = 0;
  // A length of -1 lets the library read up to the terminating NUL.
  const auto length = utf8proc_iterate(composed.get(), -1, &first);
  // The byte after the first character must end the string, so a result of two characters gives
  // nullopt: q followed by a combining acute stays two.
  if (length <= 0 || composed.get()[length] != 0) return std::nullopt;
  return static_cast<char32_t>(first);
}

}  // namespace taviron
