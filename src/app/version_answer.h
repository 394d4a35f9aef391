// What --version prints on standard output: the program's name and version,
// then the licence it is distributed under.
#pragma once

#include <string>
#include <string_view>

namespace taviron {

inline std::string VersionAnswer(std::string_view program_name) {
  return std::string(program_name) + " " + TAVIRON_VERSION + "\nLicense: MIT\n";
}

}  // namespace taviron
