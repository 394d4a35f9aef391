// The options in front of the usual arguments, read the same way by the
// program on every system: --name or --name=value, in any order, until the
// first argument that is none; "--" ends them and is taken too. An argument
// that is not "--name..." (a menu file, "/?", "HELP", "-?") is the first of
// the usual arguments, so that no command line a batch file already runs
// changes its meaning; a file whose name starts with "--" is reached as
// ./--name or after "--".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "driver/program.h"

namespace taviron {

struct ProgramOptions {
  std::optional<std::string> keys;   // --keys=SCRIPT: a headless run typing SCRIPT
  bool screen = false;               // --screen: the last screen on standard output
  int rows = 25;                     // --rows=25|43|50
  bool headless_only_given = false;  // --screen or --rows, which need a headless run
  RunSettings settings;              // --timeout=SECONDS, --default=N
  std::size_t option_count = 0;      // the arguments after argument 0 taken ("--" included)
  std::string error;                 // a usage error naming the option (made visible), or empty
};

// Reads the options of the arguments (argument 0 the program's path).
// --screen and --rows need a headless run: --keys, or keys_from_environment.
ProgramOptions ReadProgramOptions(const std::vector<std::string>& arguments,
                                  bool keys_from_environment);

// The arguments without the options: argument 0, then the usual ones.
std::vector<std::string> UsualArguments(const std::vector<std::string>& arguments,
                                        const ProgramOptions& options);

}  // namespace taviron
