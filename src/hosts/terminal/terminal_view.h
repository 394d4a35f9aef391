// How the PC screen shows on a terminal: the terminal colours and attributes
// each PC attribute byte becomes (where its cells show is the shared
// placement, seam/screen_placement.h). Pure arithmetic, kept apart from
// the terminal so that it can be checked in tables.
#pragma once

#include <cstdint>

#include "seam/screen_placement.h"
#include "seam/screen_shape.h"

namespace taviron {

// What the terminal can show: no colours (bold and reverse only; also when
// NO_COLOR is set), 8 colours (bright foregrounds shown bold) or 16.
enum class ColourDepth : std::uint8_t { kNone, kEight, kSixteen };

struct CellStyle {
  short foreground = 7;  // terminal colour numbers (ANSI order)
  short background = 0;
  short pair = 0;  // colour pair; pair 0 is light grey on black
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool hidden = false;  // foreground same as background: nothing to see but the colour
};

// The terminal colour of a PC colour number (0-15).
short TerminalColour(std::uint8_t pc_colour, ColourDepth depth);
// The style of a PC attribute byte.
CellStyle StyleOf(std::uint8_t attribute, ColourDepth depth);
// How many colour pairs StyleOf uses, pair 0 included.
int PairsNeeded(ColourDepth depth);
// True for a screen cell (character, then attribute in the high byte) that
// shows nothing: a blank on black.
bool ShowsNothing(std::uint16_t cell);

}  // namespace taviron
