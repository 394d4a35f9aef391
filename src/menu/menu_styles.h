// What the style bytes of a menu record stand for. The record keeps the bytes
// as the caller set them; PrefixKind and BoxKind are the one place that reads
// their meaning.
#pragma once

#include <cstdint>

#include "common/short_string.h"

namespace taviron {

// The PrefixMode byte, 0 to 3 in this order: what marks each pick and which
// keys choose a topic directly.
enum PrefixKind : std::uint8_t { kNoPrefix, kDigitPrefix, kLetterPrefix, kFunctionKeyPrefix };

// The kind a PrefixMode byte asks for; a value above 3 asks for none.
PrefixKind PrefixKindOf(std::uint8_t prefix_mode);

// The kind a menu whose last non-blank topic is last_topic shows: 10 topics
// take function keys for digits, 11 to 26 take letters for digits or function
// keys, and more than 26 take none.
PrefixKind FittedPrefixKind(PrefixKind asked, int last_topic);

// The prefix that marks topic n ("F1  ", "F10 ", "3 ", "C "); letters go up
// to topic 26 only.
ScreenText TopicPrefix(PrefixKind kind, int n);

// The topic a key (upper case) chooses directly, 0 for none: F1 to F10 with
// function keys, digits with digits or function keys, letters with letters.
// A digit or letter beyond line_count chooses none.
int DirectTopic(PrefixKind kind, std::uint8_t key, int line_count);

// The BoxStyle byte: 0 nothing, 1-4 a frame in that line style, 5 a bar above
// the headings and a rule under them, 6-9 a frame in line style 1-4 (the
// style less 5). Styles 5 to 9 cast a shadow. A value above 9 counts as 0.
class BoxKind {
 public:
  explicit BoxKind(std::uint8_t box_style) : style_(box_style > 9 ? 0 : box_style) {}

  bool HasFrame() const { return style_ != 0 && style_ != 5; }
  bool HasBarAndRule() const { return style_ == 5; }
  bool HasShadow() const { return style_ >= 5; }
  // A frame or the bar: the headings and picks start a row and a column in.
  bool HasBorder() const { return style_ != 0; }
  // The line style DrawFrame draws the frame in (1-4); 0 without a frame.
  int FrameLineStyle() const;
  // What the box adds to the headings and picks: the frame's sides and the
  // shadow's column; the border's first row, the frame's bottom and the
  // shadow's row.
  int ExtraColumns() const;
  int ExtraRows() const;

 private:
  std::uint8_t style_;
};

}  // namespace taviron
