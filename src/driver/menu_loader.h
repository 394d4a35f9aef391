// The menu loader: turns the open menu file into the run's menu. The first
// line that is not a comment (";" first) is the heading, the lines after it
// are the entries, at most 18; comment lines among them are dropped, empty
// lines stay as empty entries.
#pragma once

#include "driver/menu_text.h"

namespace taviron {

// Reads the open menu file (Driver().MenuFile) and closes it; fills the menu
// record through InitMenu with the heading, the entries and PrefixMode (3 for
// up to 10 entries, else 0) and sets EntryCount. Ends the program through
// MenuFileError when the file ends where a heading or a first entry is needed.
void LoadMenu();

// Ends the program with "Missing text" for the menu file when the text is at
// its end; otherwise does nothing.
void CheckMoreText(const MenuText& text);

}  // namespace taviron
