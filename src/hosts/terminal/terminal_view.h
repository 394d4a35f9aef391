// How the PC screen sits on a terminal: which of its cells show where, and
// the terminal colours and attributes each PC attribute byte becomes. Pure
// arithmetic, kept apart from the terminal so that it can be checked in tables.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/machine.h"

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

// The part of the 80-column screen a terminal shows and where: centred when
// the terminal is larger, the centred part of it when smaller.
struct ScreenPlacement {
  int first_row = 0;  // first screen row and column shown (0-based)
  int first_column = 0;
  int rows = 0;  // how many rows and columns show
  int columns = 0;
  int top = 0;  // terminal row and column of the first cell shown (0-based)
  int left = 0;
  bool operator==(const ScreenPlacement&) const = default;
};

ScreenPlacement PlaceScreen(int screen_rows, int terminal_rows, int terminal_columns);

// The 0-based screen cell shown at a 0-based terminal cell; none where the
// terminal shows no part of the screen.
struct ScreenCell {
  int column = 0;
  int row = 0;
};

// The part of the screen shown while the program keeps a focus: PlaceScreen's
// `centred` moved, on each side where the terminal is smaller than the
// screen, so that the focus line shows whole, then as much of its
// surroundings and then of its area as fits. Of the views that do, the one
// whose first cell is nearest `nearest` (the last view that followed the
// focus, so that the view moves only as far as it must); without one, the one
// nearest the centred view. None when the line is wider or taller than the
// terminal.
std::optional<ScreenPlacement> FollowFocus(const ScreenPlacement& centred, int screen_rows,
                                           const ViewFocus& focus,
                                           std::optional<ScreenCell> nearest);

std::optional<ScreenCell> ScreenCellAt(const ScreenPlacement& place, int terminal_column,
                                       int terminal_row);

}  // namespace taviron
