// Drawing a laid-out menu: the area (or a pop-up window), shadow, frame or
// bar and rule, headings, every display line and the first highlight. Rows
// are the layout's logical rows plus the screen-row offset.
#pragma once

#include <cstdint>

#include "common/short_string.h"
#include "menu/menu_layout.h"
#include "pc/machine.h"

namespace taviron {

constexpr std::uint8_t kHighlightMarker = 16;

// Count copies of the character; a count of 0 gives an empty text.
ScreenText RepeatChar(std::uint8_t count, std::uint8_t character);

// Where display line n (1..LineCount) stands: the column of its first text
// character (its marker is one column left) and its screen row.
struct PickPlace {
  int column = 0;
  int row = 0;
};
PickPlace PlaceOfPick(const MenuRun& run, int n);

// Draws display line n (1..LineCount) and its marker column: highlighted
// (the marker in front) or ordinary (a blank in front).
void DrawPick(const MenuRun& run, int n, bool highlighted);

// The screen row just below the menu's area and the shadow under it.
int RowBelowShadow(const MenuRun& run);

// What a window smaller than the screen keeps in view while display line n
// is highlighted, in 0-based cells: the pick with its marker; beyond it the
// headings and frame up to the area's edge where no other pick lies between;
// the whole area.
ViewFocus FocusOn(const MenuRun& run, int n);

// Draws run.HighlightLine highlighted and asks a window smaller than the
// screen to keep it in view: the pick with its marker; beyond it the
// headings and frame up to the area's edge where no other pick lies between;
// the whole area.
void DrawHighlight(const MenuRun& run);

// Draws the whole menu and highlights the display line that holds the topic
// run.Choice, or line 1 when none does; that line becomes run.HighlightLine.
// A heading wider than the area starts at the area's left column and is cut
// at column 80, or at the area's right column in pop-up mode. In pop-up mode
// the window gets its shadow only when the screen row below the area, after
// the screen-row offset, is on the screen.
void DrawMenu(MenuRun& run);

}  // namespace taviron
