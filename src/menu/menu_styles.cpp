/*
 * Reads the PrefixMode and BoxStyle bytes. Prefix kinds are fitted to the topic count and turned
 * into prefix text and direct-choice keys; box styles are turned into frame, bar and shadow
 * measures.
 */
#include "menu/menu_styles.h"

#include "common/text.h"
#include "input/input.h"

namespace taviron {

PrefixKind PrefixKindOf(std::uint8_t prefix_mode) {
  return prefix_mode <= kFunctionKeyPrefix ? static_cast<PrefixKind>(prefix_mode) : kNoPrefix;
}

PrefixKind FittedPrefixKind(PrefixKind asked, int last_topic) {
  if (last_topic > 26) return kNoPrefix;
  const bool numbered = asked == kDigitPrefix || asked == kFunctionKeyPrefix;
  if (last_topic > 10 && numbered) return kLetterPrefix;
  // No digit key reaches topic 10, while F10 does.
  if (last_topic == 10 && asked == kDigitPrefix) return kFunctionKeyPrefix;
  return asked;
}

ScreenText TopicPrefix(PrefixKind kind, int n) {
  ScreenText prefix;
  if (kind == kDigitPrefix) {
    prefix = IntegerText(n) + " ";
  } else if (kind == kLetterPrefix && n >= 1 && n <= 26) {
    prefix += static_cast<char>('A' + n - 1);
    prefix += ' ';
  } else if (kind == kFunctionKeyPrefix) {
    prefix = "F" + IntegerText(n);
    while (prefix.size() < 4) prefix += ' ';
  }
  return prefix;
}

int DirectTopic(PrefixKind kind, std::uint8_t key, int line_count) {
  // Function keys return before the line_count check, so F3 gives 3 whatever the line count.
  if (key >= KeyF1 && key <= KeyF10 && kind == kFunctionKeyPrefix) return key - (KeyF1 - 1);
  int t = 0;
  if (key >= '0' && key <= '9' && (kind == kDigitPrefix || kind == kFunctionKeyPrefix)) {
    t = key - '0';
  } else if (key >= 'A' && key <= 'Z' && kind == kLetterPrefix) {
    t = key - 'A' + 1;
  }
  return t >= 1 && t <= line_count ? t : 0;
}

int BoxKind::FrameLineStyle() const {
  if (!HasFrame()) return 0;
  return HasShadow() ? style_ - 5 : style_;
}

// Example: style 6 gives 3 columns and, from ExtraRows, 3 rows; style 5 gives 1 column and 2 rows.
int BoxKind::ExtraColumns() const { return (HasFrame() ? 2 : 0) + (HasShadow() ? 1 : 0); }

int BoxKind::ExtraRows() const {
  return (HasBorder() ? 1 : 0) + (HasFrame() ? 1 : 0) + (HasShadow() ? 1 : 0);
}

}  // namespace taviron
