// The host side of the machine: all a host does with the PC it is handed.
// It feeds it keys, Ctrl-Break and the mouse, and reads back what the screen
// shows and whether input is waiting. The machine's fields stay the PC's
// own; the PC library defines these functions where they are known.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "pc/pc_font.h"
#include "pc/pc_keys.h"
#include "seam/screen_shape.h"

namespace taviron {

struct Machine;

// --- Input --------------------------------------------------------------
// A key stroke into the BIOS keyboard buffer; Ctrl-Break.
void PushKey(Machine& machine, KeyStroke key);
void SignalBreak(Machine& machine);
// The pointer moves by cells' worth of pixels, clamped to the screen.
void MoveMouse(Machine& machine, std::int32_t dx_pixels, std::int32_t dy_pixels);
// The pointer on the 0-based cell, clamped to the screen.
void PointMouseAt(Machine& machine, int column, int row);
// Buttons are bit 0 left, bit 1 right.
void SetMouseButtons(Machine& machine, std::uint8_t buttons);

// Key strokes wait in the keyboard buffer; a Ctrl-Break waits.
bool KeysWaiting(const Machine& machine);
bool BreakPending(const Machine& machine);
// The buttons as last set: bit 0 left, bit 1 right.
std::uint8_t MouseButtons(const Machine& machine);
// The wait under way is a key poll's, with or without a deadline: the
// program waits for input, not only for time to pass.
bool WaitingForInput(const Machine& machine);

// --- Display ------------------------------------------------------------
// The cell the adapter shows at the 0-based column and row, the character in
// the low byte and the attribute in the high one. Not counted as a video
// access.
std::uint16_t DisplayedCell(const Machine& machine, int column, int row);
// The displayed screen's first cells.size() cells, row after row, each half
// of a wide character without its other half beside it as "?"
// (ReplaceLoneHalves).
void CopyDisplayedCells(const Machine& machine, std::span<std::uint16_t> cells);
// The character each code shows, as the run loaded the font.
const FontTable& DisplayedFont(const Machine& machine);
// The rows the machine's screen shows: 43 or 50 after the 8x8 font, else 25.
int ScreenRowsOf(const Machine& machine);

// The PC cursor: its 0-based cell and its shape, the scan lines as last set
// (bit 5 of top hides it) in a cell of cell_lines lines.
struct PcCursor {
  int column = 0;
  int row = 0;
  std::uint8_t top = 0;
  std::uint8_t bottom = 0;
  int cell_lines = 8;
};
PcCursor DisplayedCursor(const Machine& machine);

// The cells a window smaller than the screen keeps in view, as the program
// last asked; none after a mode set.
const std::optional<ViewFocus>& ViewFocusOf(const Machine& machine);

// A copy of the machine as it stands, kept after its run ended (a test reads
// the screen the program left).
std::shared_ptr<const Machine> KeepMachine(const Machine& machine);

}  // namespace taviron
