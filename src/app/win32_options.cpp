#include "app/win32_options.h"

#include "app/help_options.h"

namespace taviron {
namespace {

constexpr std::string_view kSynopsis = R"(Usage: TAVIRON MENUFILE [nnn] [SAVEFILE]
       TAVIRON --keys=SCRIPT [--screen] [--rows=N] MENUFILE [nnn] [SAVEFILE]
       TAVIRON --help | --version

Shows the lines of MENUFILE as a framed menu in the console window; the user
picks one with the keys or the mouse, and the exit code (ERRORLEVEL) is its
number.

)";

constexpr std::string_view kEndings = R"(Exit code:
  1-18   the number of the chosen entry
  0      the menu has no entry with text
  200    left with Esc, Alt-X or the right mouse button
  250    the program's help screen was shown (TAVIRON /?)
  255    a fatal error (also one line on standard error), or Ctrl-C

Environment:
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
  if (arguments.size() < 2) return std::nullopt;
  return AnswerHelpOption(
      arguments[1],
      {.program = "TAVIRON", .screen = "console", .synopsis = kSynopsis, .endings = kEndings});
}

}  // namespace taviron
