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
struct Folder {
  Folder()
      : path(fs::temp_directory_path() /
             ("taviron-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++count))) {
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream file(path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  fs::path path;
  static inline int count = 0;
};

inline PtyOptions ProgramOptions(const Folder& folder, std::vector<std::string> arguments) {
  PtyOptions options;
  options.program = TAVIRON_PROGRAM;
  options.arguments = std::move(arguments);
  options.directory = folder.path.string();
  options.shown_before = kBefore;
  return options;
}

}  // namespace taviron
