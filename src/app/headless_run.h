// Headless runs: the program on the in-memory host, typed at by a key script,
// with no terminal or console opened at all, for testing the scripts that use
// it. Asked for by --keys=SCRIPT (or a key file); --screen prints the last
// screen as UTF-8 text on standard output, --rows=25|43|50 sets the rows.
#pragma once

#include <string>
#include <string_view>

#include "app/program_options.h"
#include "pc/machine.h"

namespace taviron {

// Writes UTF-8 text to standard output the way the operating system takes it.
using TextWriter = void (*)(std::string_view text);

// Runs the program as the options say, typing the keys, on a machine with the
// arguments (the options still in front), the environment and the folder of
// `process`, and the screen a terminal would give it: the rows asked for,
// colours unless NO_COLOR is set, a mouse. Writes the fatal error lines and "the keys ran
// out" to standard error, prefixed with the program's name, and the screen
// when asked with write_output, and also into last_screen when given;
// returns the exit code.
int RunHeadless(const ProgramOptions& options, std::string_view keys, std::string_view program_name,
                const MachineConfig& process, TextWriter write_output,
                std::string* last_screen = nullptr);

}  // namespace taviron
