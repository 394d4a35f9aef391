// Painting the PC screen in the menu's console window: centred in a larger
// window, and in a smaller one the part that keeps the program's focus in
// view (the placement every host shares), or one line that says the console
// is too small; the changed rows only, as console cells (code page 437
// glyphs, 16 colours) and the cursor. Also the text an end leaves in the
// user's own screen buffer.
#pragma once

#include "hosts/win32/win32_console.h"
#include "seam/host_side.h"

namespace taviron {

// Takes the window's size from the output buffer; the next paint paints all.
void ReadWindow(Win32Console& win32);

// Paints the machine's screen and cursor as they stand.
void Paint(Win32Console& win32, const Machine& machine);

// Writes the rows of the machine's screen from the first to the last that
// shows anything, in their colours, as ordinary output on the user's screen
// buffer, at its cursor, each row followed by a line end.
void WriteLastingText(const Win32Console& win32, const Machine& machine);

}  // namespace taviron
