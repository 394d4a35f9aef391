// "--help", "-h" and "--version" of TAVIRON.EXE, answered with the Windows
// program's usage (app/help_options.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace taviron {

// The exit code when the first argument after the program's path is one of
// these options, after its text was written; nothing when it is not one.
std::optional<int> AnswerWin32Option(const std::vector<std::string>& arguments);

}  // namespace taviron
