// Headless runs: the program on the in-memory host, typed at by a key script,
// with no terminal or console opened at all, for testing the scripts that use
// it. Asked for by options in front of the usual arguments, and only in the
// --name=value form: --keys=SCRIPT (required), --screen (the last screen as
// UTF-8 text on standard output) and --rows=25|43|50.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace taviron {

struct HeadlessRequest {
  std::string keys;
  bool screen = false;
  int rows = 25;
  std::size_t option_count = 0;  // the arguments after argument 0 that were options
  std::string error;             // empty, or what is wrong with the options
};

// The headless run the arguments (argument 0 the program's path) ask for, or
// nothing when the arguments in front name no --keys=, so that no other
// command line changes its meaning.
std::optional<HeadlessRequest> HeadlessRequestFrom(const std::vector<std::string>& arguments);

// Writes UTF-8 text to standard output the way the operating system takes it.
using TextWriter = void (*)(std::string_view text);

// Runs the program as the request says on a machine with the arguments (the
// options still in front), the environment and the folder of `process`, and
// the screen a terminal would give it: the request's rows, colours unless
// NO_COLOR is set, a mouse. Writes the fatal error lines and "the keys ran
// out" to standard error, prefixed with the program's name, and the screen
// when asked with write_output; returns the exit code.
int RunHeadless(const HeadlessRequest& request, std::string_view program_name,
                const MachineConfig& process, TextWriter write_output);

}  // namespace taviron
