// The PC screen's shape as the PC and its hosts both know it: 80 columns,
// 25, 43 or 50 rows, and the cells the program asks a window smaller than
// the screen to keep in view.
#pragma once

namespace taviron {

constexpr int kScreenColumns = 80;
// The most rows a PC screen shows: 50, with a VGA's 8x8 font.
constexpr int kMostScreenRows = 50;

// The rows the adapter shows for the BIOS's row count: 43 or 50 as set after
// the 8x8 font, any other count 25.
constexpr int ShownScreenRows(int bios_rows) {
  return bios_rows == 43 || bios_rows == kMostScreenRows ? bios_rows : 25;
}

// A rectangle of screen cells, 0-based, first to last inclusive.
struct CellRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const CellRect&) const = default;
};

// What the program asks a window smaller than the screen to keep in view,
// most important first, each rectangle inside the next: the line that must
// show, then as much of its surroundings as fits, then as much of the whole
// area it belongs to. A host that shows the whole screen has nothing to do.
struct ViewFocus {
  CellRect line;
  CellRect surroundings;
  CellRect area;
  // The column of the line's first text cell (after its marker): where a
  // terminal leaves its cursor, for screen readers that follow the cursor.
  int text_column = 0;
  bool operator==(const ViewFocus&) const = default;
};

}  // namespace taviron
