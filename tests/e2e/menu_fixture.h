// What the tests of the built program share: a folder of its own for each
// test, the demo menu, and the options that start the program in it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pty_terminal.h"
#include "test_folder.h"

namespace taviron {

namespace fs = std::filesystem;

inline constexpr const char* kBefore = "$ before the run\r\n";

inline const std::string kDemoMenu =
    "; a comment\n"
    "Demo menu\n"
    "Show the date and time\n"
    "List the files here\n"
    "Show who you are\n"
    "Show the free disk space\n"
    "\n"
    "Show this menu file\n"
    "Quit\n";

// A folder of its own for each test, removed afterwards.
inline PtyOptions ProgramOptions(const Folder& folder, std::vector<std::string> arguments) {
  PtyOptions options;
  options.program = TAVIRON_PROGRAM;
  options.arguments = std::move(arguments);
  options.directory = folder.path.string();
  options.shown_before = kBefore;
  return options;
}

}  // namespace taviron
