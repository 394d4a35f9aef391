// How the PC screen sits in a host's window (a terminal, a console window):
// which of its cells show where. Centred in a larger window; in a smaller one
// the part that keeps the program's view focus in view, moving only as far
// as it must. Pure arithmetic, shared by every host that shows the screen in
// a window of its own size, so that all place it alike.
#pragma once

#include <optional>

#include "seam/screen_shape.h"

namespace taviron {

// The part of the 80-column screen a window shows and where: centred when
// the window is larger, the centred part of it when smaller.
struct ScreenPlacement {
  int first_row = 0;  // first screen row and column shown (0-based)
  int first_column = 0;
  int rows = 0;  // how many rows and columns show
  int columns = 0;
  int top = 0;  // window row and column of the first cell shown (0-based)
  int left = 0;
  bool operator==(const ScreenPlacement&) const = default;
};

ScreenPlacement PlaceScreen(int screen_rows, int terminal_rows, int terminal_columns);

// The 0-based screen cell shown at a 0-based window cell; none where the
// window shows no part of the screen.
struct ScreenCell {
  int column = 0;
  int row = 0;
};

// The part of the screen shown while the program keeps a focus: PlaceScreen's
// `centred` moved, on each side where the window is smaller than the
// screen, so that the focus line shows whole, then as much of its
// surroundings and then of its area as fits. Of the views that do, the one
// whose first cell is nearest `nearest` (the last view that followed the
// focus, so that the view moves only as far as it must); without one, the one
// nearest the centred view. None when the line is wider or taller than the
// window.
std::optional<ScreenPlacement> FollowFocus(const ScreenPlacement& centred, int screen_rows,
                                           const ViewFocus& focus,
                                           std::optional<ScreenCell> nearest);

std::optional<ScreenCell> ScreenCellAt(const ScreenPlacement& place, int terminal_column,
                                       int terminal_row);

// The view of a window `window_rows` by `window_columns` for the next frame:
// the centred one without a focus, else the one that follows the focus from
// `followed`, the first cell of the last view that followed it, which is
// updated (and forgotten without a focus). None when the focus line does not
// fit: the window is too small.
std::optional<ScreenPlacement> ChooseView(int screen_rows, int window_rows, int window_columns,
                                          const std::optional<ViewFocus>& focus,
                                          std::optional<ScreenCell>& followed);

}  // namespace taviron
