// Rules every real host applies the same way, kept beside the seam so that
// the terminal, the Windows console and a headless run agree: the PC that
// suits a screen, how many PC rows a window of a given height shows, when the
// PC cursor is hidden, and the one line a fatal error leaves on standard
// error.
#pragma once

#include <string>
#include <string_view>

#include "seam/host_side.h"
#include "seam/machine_config.h"

namespace taviron {

// The PC screen rows for a window (terminal or console) this many rows high:
// 50 or 43 when they fit (the 8x8 font of a VGA or an EGA), else 25.
int ScreenRowsFor(int window_rows);

// The PC for a screen of 25, 43 or 50 rows: colour mode 3, or the
// black-and-white mode 2 without colours (so that the program uses its
// monochrome colours); a VGA, or an EGA for 43 rows (its 8x8 font gives 43);
// the mouse driver when there is a mouse.
MachineConfig ScreenMachineConfig(int rows, bool colours, bool mouse);

// The PC cursor is hidden when bit 5 of its top scan line is set or its top
// line lies below its bottom one (lines counted in the low 5 bits).
bool CursorHidden(const PcCursor& cursor);

// Ends whose last screen is a message to read afterwards, left in place: the
// help text (250) and the one-line errors that end with 0.
bool LeavesScreenText(int exit_code);

// The fatal error as one line, without its line end: "PROGRAM: TITLE: DETAIL"
// from UTF-8 title and detail, with blanks trimmed from both and anything that
// could act on a terminal made visible (VisibleUtf8); ": DETAIL" only when
// there is a detail.
std::string FatalReportLine(std::string_view program, std::string_view title,
                            std::string_view detail);

}  // namespace taviron
