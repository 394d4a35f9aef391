// The options a Unix user types that the program itself does not know:
// "--help" and "-h" print the usage as plain text on standard output,
// "--version" prints the version. They are answered before the terminal is
// opened, so they need none: `taviron --help | less` works. The program's
// own help requests ("/?", "?", "HELP" ...) still show its help screen.
#pragma once

#include <optional>

namespace taviron {

// The exit code when the first argument is one of these options, after its
// text was written; nothing when it is not one.
std::optional<int> AnswerUnixOption(int argc, char** argv);

}  // namespace taviron
