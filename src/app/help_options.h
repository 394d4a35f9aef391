// The options a user types to learn about the program rather than run it:
// "--help" and "-h" print the usage as plain text on standard output,
// "--version" prints the version; exit code 0. They are answered before any
// terminal or console is opened, so they need none: `taviron --help | less`
// works. The program's own help requests ("/?", "?", "HELP" ...) still show
// its help screen.
#pragma once

#include <optional>
#include <string_view>

namespace taviron {

// A program's usage text, around the parts about the arguments, the options
// and the exit codes, which are the same for every program.
struct UsageText {
  std::string_view program;       // as the usage and the version line name it
  std::string_view screen;        // what the program shows its menu on: "terminal", "console"
  std::string_view synopsis;      // the usage lines and what the program does
  std::string_view exit_heading;  // "Exit status", "Exit code"
  std::string_view more_exits;    // lines of this program's own exit codes
  std::string_view endings;       // the environment and an example
};

// The exit code when the option is one of these, after its text was written;
// nothing when it is not one.
std::optional<int> AnswerHelpOption(std::string_view option, const UsageText& usage);

}  // namespace taviron
