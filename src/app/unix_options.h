// "--help", "-h" and "--version" of the program on Unix terminals, answered
// with the terminal program's usage (app/help_options.h).
#pragma once

#include <optional>

namespace taviron {

// The exit code when the first argument is one of these options, after its
// text was written; nothing when it is not one.
std::optional<int> AnswerUnixOption(int argc, char** argv);

}  // namespace taviron
