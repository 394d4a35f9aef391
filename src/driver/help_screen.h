// The help screen: what the program does, its command line, parameters and
// defaults, the menu file layout, the exit codes and two notes, left on the
// screen for reading at the command prompt.
#pragma once

namespace taviron {

// Writes the help screen from row 1 and ends the program with exit code 250;
// nothing is cleared afterwards and no key is awaited.
[[noreturn]] void ShowHelp();

}  // namespace taviron
