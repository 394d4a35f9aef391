// The countdown of a menu that chooses by itself: on a line of its own below
// the menu's frame and shadow, the highlighted entry and the seconds left,
// renewed once a second, until a key or mouse action or the end of the count.
#pragma once

#include <cstdint>

#include "common/short_string.h"
#include "menu/menu_layout.h"

namespace taviron {

// The countdown line: a blank, the highlighted entry as the menu shows it
// (its prefix included, blanks around it trimmed, cut so that the line fits
// on 80 columns), " chosen in ", the seconds, " s" and a blank.
ScreenText CountdownText(const MenuRun& run, int seconds);

// Counts down from the seconds (1 to 3600) under the drawn menu, sleeping in
// the host from one second to the next. Returns the code of the first key or
// mouse action, or KeyEnter when the count reached 0, so that the highlighted
// line is chosen as by Enter. Either way the line is gone on return, the
// screen under it as it was. Where no row below the shadow is left, the line
// stands on the screen's last row. While it shows, a window smaller than the
// screen keeps it in view with the menu's area, and with the highlighted line
// when that is on the last row of picks.
std::uint8_t CountDown(const MenuRun& run, int seconds);

}  // namespace taviron
