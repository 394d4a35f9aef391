/*
 * Answers the help and version options for the Windows console build by passing the first argument
 * after the program's path, together with this build's upper-case name, console wording, synopsis,
 * exit heading and environment text, to the shared AnswerHelpOption.
 */
#include "app/win32_options.h"

#include "app/help_options.h"

namespace taviron {
namespace {

constexpr std::string_view kSynopsis = R"(Usage: TAVIRON MENUFILE [nnn] [SAVEFILE]
       TAVIRON [OPTIONS] [--] MENUFILE [nnn] [SAVEFILE]
       TAVIRON --help | --version

Shows the lines of MENUFILE as a framed menu in the console window; the user
picks one with the keys or the mouse, and the exit code (ERRORLEVEL) is its
number.

)";

// The batch example tests the highest level first, because IF ERRORLEVEL n also holds for any
// higher code; unlike the Unix text it lists no signal exits.
constexpr std::string_view kEndings = R"(Environment:
  NO_COLOR         not empty: no colours
  TAVIRON_NOMOUSE  not empty: the mouse is left to the console (Quick Edit)
  NullDir          not empty: MENUFILE is looked for in the current folder only

Example (a batch file; IF ERRORLEVEL n holds for n and above):
  TAVIRON TOOLS.MNU 3 TOOLS.SAV
  IF ERRORLEVEL 255 GOTO NOMENU
  IF ERRORLEVEL 200 GOTO END
  IF ERRORLEVEL 2 GOTO TEST
  IF ERRORLEVEL 1 GOTO BUILD
)";

}  // namespace

std::optional<int> AnswerWin32Option(const std::vector<std::string>& arguments) {
  // Argument 0 is the program's path, so fewer than two entries means there is no option.
  if (arguments.size() < 2) return std::nullopt;
  return AnswerHelpOption(arguments[1], {.program = "TAVIRON",
                                         .screen = "console",
                                         .synopsis = kSynopsis,
                                         .exit_heading = "Exit code",
                                         .endings = kEndings});
}

}  // namespace taviron
