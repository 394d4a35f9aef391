#include "hosts/terminal/terminal_view.h"

#include <array>

#include "seam/screen_shape.h"

namespace taviron {
namespace {

// PC colour order (blue, green, cyan, red ...) to ANSI order (red, green, ...).
constexpr std::array<short, 8> kAnsiOf = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

short TerminalColour(std::uint8_t pc_colour, ColourDepth depth) {
  const short ansi = kAnsiOf[pc_colour & 7];
  return (pc_colour & 8) && depth == ColourDepth::kSixteen ? static_cast<short>(ansi + 8) : ansi;
}

CellStyle StyleOf(std::uint8_t attribute, ColourDepth depth) {
  const std::uint8_t foreground = attribute & 0x0F;
  const std::uint8_t background = (attribute >> 4) & 7;
  CellStyle style;
  style.blink = (attribute & 0x80) != 0;
  style.hidden = (foreground & 7) == background && (foreground & 8) == 0;
  if (depth == ColourDepth::kNone) {
    style.bold = (foreground & 8) != 0;
    style.reverse = background != 0;
    return style;
  }
  style.foreground = TerminalColour(foreground, depth);
  style.background = TerminalColour(background, depth);
  style.bold = depth == ColourDepth::kEight && (foreground & 8) != 0;
  // Pairs are numbered by foreground and background; the number of light grey
  // on black swaps with black on black so that the former is pair 0.
  const int colours = depth == ColourDepth::kSixteen ? 16 : 8;
  const int used_foreground = depth == ColourDepth::kSixteen ? foreground : foreground & 7;
  const int number = used_foreground + colours * background;
  style.pair = static_cast<short>(number == 7 ? 0 : number == 0 ? 7 : number);
  return style;
}

int PairsNeeded(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kSixteen:
      return 16 * 8;
    case ColourDepth::kEight:
      return 8 * 8;
    case ColourDepth::kNone:
      return 1;
  }
  return 1;
}

bool ShowsNothing(std::uint16_t cell) {
  const auto character = static_cast<std::uint8_t>(cell);
  const bool blank = character == 0x00 || character == 0x20 || character == 0xFF;
  return blank && (cell & 0x7000) == 0;
}

}  // namespace taviron
