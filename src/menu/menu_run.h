// Running a menu: RunMenu shows the menu described by a record and lets the
// user choose with the keyboard or the mouse; MenuKeyLoop, MoveHighlight and
// IsPickTopic are its key loop and companions.
#pragma once

#include <cstdint>

#include "menu/menu_definition.h"
#include "menu/menu_layout.h"

namespace taviron {

// Shows the menu and returns the chosen topic number through choice, which on
// entry holds the topic to highlight first. Works on its own copy of the
// record. After an escape MenuEscaped is set and choice holds the topic of the
// highlighted line; with the AutoSelectLimit short-cut choice is 1 and nothing
// is shown. AutoSelectLimit is -1 again afterwards.
void RunMenu(MenuDefinition menu, std::int16_t& choice);

// Reads key codes until a choice or an escape, moving run.HighlightLine;
// run.Choice then holds the topic number of the highlighted line. With
// CountdownSeconds the first code comes from the countdown, which ends as
// Enter does.
void MenuKeyLoop(MenuRun& run);

// Moves the highlight by step (1, -1, PicksPerLine or -PicksPerLine), wrapping
// at either end and stepping over a spacer line. Where the wrap arithmetic
// would leave the lines (fewer lines than picks per row), the highlight goes
// to the last line from below the first and to the first from past the last.
void MoveHighlight(MenuRun& run, int step);

// True when a display line within 1..LineCount came from topic t and is a pick.
bool IsPickTopic(const MenuRun& run, int t);

}  // namespace taviron
