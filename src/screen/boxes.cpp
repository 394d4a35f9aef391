/*
 * Draws text-mode boxes: frames, blank, recoloured or filled rectangles, and coloured or centred
 * text. All of it goes through PutText, PutAttributes and PutChars with an attribute from
 * ComposeAttribute. Coordinates pass through Word before any arithmetic, and rows are walked with
 * ForEachRow. Runs of one character come from CharRun.
 */
#include "screen/boxes.h"

#include <array>
#include <cstdint>

#include "screen/coordinates.h"
#include "screen/video.h"

namespace taviron {
namespace {

struct FrameChars {
  std::uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

// Styles 0 to 4 give fixed sets in the order of FrameChars; style 0 draws with spaces.
constexpr std::array<FrameChars, 5> kFrameStyles = {{
    {32, 32, 32, 32, 32, 32},
    {218, 191, 192, 217, 196, 179},
    {201, 187, 200, 188, 205, 186},
    {214, 183, 211, 189, 196, 186},
    {213, 184, 212, 190, 205, 179},
}};

// The style is compared as a whole 16-bit value: 256 is the character 0.
FrameChars FrameFor(int style) {
  const auto whole = static_cast<std::uint16_t>(style);
  if (whole < kFrameStyles.size()) return kFrameStyles[whole];
  // Any other style draws all six parts with its low byte: style 65 gives 65 throughout, and 261
  // gives 5.
  const std::uint8_t c = LowByte(style);
  return {c, c, c, c, c, c};
}

ScreenText OneChar(std::uint8_t character) { return CharRun(1, character); }

}  // namespace

ScreenText CharRun(int count, int character) {
  std::uint8_t length = LowByte(count);
  // The count is cut to its low byte, and 0 or more than 80 becomes 1: 300 gives 44, 256 gives 1,
  // and -1 (low byte 255) gives 1.
  if (length < 1 || length > 80) length = 1;
  ScreenText run;
  for (std::uint8_t i = 0; i < length; ++i) run += static_cast<char>(LowByte(character));
  return run;
}

void BlankRect(int x1, int y1, int x2, int y2, int foreground, int background) {
  // The right edge is capped at column 80, so a rectangle reaching past it is blanked only up to
  // there.
  const int right = Word(x2) > 80 ? 80 : Word(x2);
  const std::uint8_t attribute = ComposeAttribute(foreground, background);
  const ScreenText blanks = CharRun(right - Word(x1) + 1, ' ');
  ForEachRow(y1, y2, [&](int row) { PutText(x1, row, attribute, blanks); });
}

void DrawFrame(int x1, int y1, int x2, int y2, int foreground, int background, int style) {
  const FrameChars f = FrameFor(style);
  const std::uint8_t attribute = ComposeAttribute(foreground, background);
  const ScreenText edge = CharRun(Word(x2) - Word(x1) - 1, f.horizontal);
  const ScreenText vertical = OneChar(f.vertical);
  const auto draw_edge = [&](int row, std::uint8_t left, std::uint8_t right) {
    PutText(x1, row, attribute, OneChar(left));
    PutText(Word(x1) + 1, row, attribute, edge);
    // The right corner is drawn after the edge: for a frame two columns wide the edge count is 0,
    // CharRun makes it one character, and the corner covers it.
    PutText(x2, row, attribute, OneChar(right));
  };
  draw_edge(y1, f.top_left, f.top_right);
  ForEachRow(Word(y1) + 1, Word(y2) - 1, [&](int row) {
    PutText(x1, row, attribute, vertical);
    PutText(x2, row, attribute, vertical);
  });
  draw_edge(y2, f.bottom_left, f.bottom_right);
}

void DrawPanel(int x1, int y1, int x2, int y2, int foreground, int background, int style) {
  DrawFrame(x1, y1, x2, y2, foreground, background, style);
  // Only the inside is blanked, so the frame just drawn stays.
  BlankRect(Word(x1) + 1, Word(y1) + 1, Word(x2) - 1, Word(y2) - 1, foreground, background);
}

void PutColoured(int column, int row, int foreground, int background,
                 const ShortString<255>& text) {
  PutText(column, row, ComposeAttribute(foreground, background), text);
}

void PutCentred(int left, int right, int row, int foreground, int background,
                const ShortString<255>& text) {
  const int width = Word(Word(right) - Word(left) + 1);
  const int length = static_cast<int>(text.size());
  // Text as wide as the span or wider starts at left. Left 1, right 80 and ten characters give
  // width 80 and column 36.
  const int column = length >= width ? left : Word(left) + (width - length) / 2;
  PutColoured(column, row, foreground, background, text);
}

void RecolourRect(int x1, int y1, int x2, int y2, int foreground, int background) {
  const std::uint8_t attribute = ComposeAttribute(foreground, background);
  const int width = Word(x2) - Word(x1) + 1;
  // Only attributes change; the characters already on screen stay.
  ForEachRow(y1, y2, [&](int row) { PutAttributes(x1, row, attribute, width); });
}

void FillRect(int x1, int y1, int x2, int y2, int foreground, int background, int character) {
  // Colours are set over the whole rectangle first, then each row gets the fill characters.
  RecolourRect(x1, y1, x2, y2, foreground, background);
  const ScreenText fill = CharRun(Word(x2) - Word(x1) + 1, character);
  ForEachRow(y1, y2, [&](int row) { PutChars(x1, row, fill); });
}

}  // namespace taviron
