/*
 * Answers --help, -h and --version by writing text to standard output. The usage is the caller's
 * UsageText parts joined around the argument, option and exit-code paragraphs that every program
 * shares. The version line comes from VersionAnswer. AnswerHelpOption matches the option, Usage
 * assembles the text, and Print writes it and turns a short write or a failed flush into the fatal
 * exit code.
 */
#include "app/help_options.h"

#include <cstdio>
#include <string>

#include "app/version_answer.h"

namespace taviron {
namespace {

constexpr int kFatalExitCode = 255;

constexpr std::string_view kArguments = R"(Arguments:
  MENUFILE  the menu: the first line that is not a comment (";" first) is the
            heading, each further line is one entry, an empty line a gap that
            takes a number; at most 18 entries. Default: TAVIRON.MNU. A name
            without a folder is also looked for beside the program.
  nnn       a save index from 0 to 255 (or "$" and hexadecimal digits): the
            last choice is kept in byte nnn of SAVEFILE and chosen first next
            time; the last entry (Quit) is never kept.
  SAVEFILE  the 256-byte save file. Default: TAVIRON.SAV.
  An empty argument counts as none.

)";

constexpr std::string_view kTimeOptions =
    R"(Options, in front of the arguments, in any order ("--" ends them):
  --timeout=SECONDS  1-3600: the highlighted entry is chosen by itself after
                   SECONDS, counted down below the menu; a key stops the count
  --default=N      1-18: the entry to start on when none is remembered
)";

constexpr std::string_view kOptions = R"(:
  --keys=SCRIPT    types the words of SCRIPT: key names (Down Enter Esc F3
                   Alt-X ...), characters, repeats (Down*5), click:COL,ROW ...
  --screen         prints the last screen on standard output
  --rows=25|43|50  the rows of the screen

)";

// Ends on an open parenthesis, and kLastExit opens with " /?)", so Usage puts the program's name
// between them: with program "TAVIRON" the line reads "250 the program's help screen was shown
// (TAVIRON /?)".
constexpr std::string_view kExits = R"(:
  1-18   the number of the chosen entry
  0      the menu has no entry with text
  200    left with Esc, Alt-X or the right mouse button
  250    the program's help screen was shown ()";

constexpr std::string_view kLastExit = R"( /?)
  255    a fatal error (also one line on standard error), or Ctrl-C
)";

// The parts follow in a fixed order. kOptions starts with ":" so that it completes the sentence
// begun before it, for example "To test a script without a terminal:" when screen is "terminal".
std::string Usage(const UsageText& usage) {
  std::string text(usage.synopsis);
  text += kArguments;
  text += kTimeOptions;
  text += "To test a script without a ";
  text += std::string(usage.screen) + std::string(kOptions);
  text += std::string(usage.exit_heading) + std::string(kExits) + std::string(usage.program);
  text += std::string(kLastExit) + std::string(usage.more_exits) + "\n";
  return text + std::string(usage.endings);
}

int Print(std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // Gives 0 only when every byte was written and the flush succeeded; a failure in either gives
  // 255.
  return written && std::fflush(stdout) == 0 ? 0 : kFatalExitCode;
}

}  // namespace

std::optional<int> AnswerHelpOption(std::string_view option, const UsageText& usage) {
  if (option == "--help" || option == "-h") {
    return Print(Usage(usage));
  }
  if (option == "--version") {
    return Print(VersionAnswer(usage.program));
  }
  return std::nullopt;
}

}  // namespace taviron
