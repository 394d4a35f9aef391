/*
 * Answers the help and version options for the Unix terminal build. It passes the first argument,
 * together with this build's name, screen word, synopsis, exit heading, signal exit row and
 * environment text, to the shared AnswerHelpOption, which decides whether the argument is such an
 * option.
 */
#include "app/unix_options.h"

#include "app/help_options.h"

namespace taviron {
namespace {

// Usage lines and a short description; the raw string keeps its line breaks and ends in an empty
// line.
constexpr std::string_view kSynopsis = R"(Usage: taviron MENUFILE [nnn] [SAVEFILE]
       taviron [OPTIONS] [--] MENUFILE [nnn] [SAVEFILE]
       taviron --help | --version

Shows the lines of MENUFILE as a framed menu on the terminal; the user picks
one with the keys or the mouse, and the exit status is its number.

)";

// The shell example captures the status with `|| rc=$?`, so a non-zero exit does not end a script
// run under set -e; 0 and 255 are treated as no pick.
constexpr std::string_view kEndings = R"(Environment:
  NO_COLOR         not empty: no colours
  TAVIRON_NOMOUSE  set: the mouse is left to the terminal's text selection
  NullDir          not empty: MENUFILE is looked for in the current folder only
  ESCDELAY         milliseconds a key's bytes may follow its Esc (default 25)
  TAVIRON_KEYFILE  a file of key scripts: each run types its next line
  TAVIRON_SCREENFILE  with TAVIRON_KEYFILE: each run's last screen goes here

Example:
  rc=0; taviron tools.mnu 3 "$HOME/.tools.sav" || rc=$?
  case $rc in
    1) make ;;
    2) make test ;;
    0 | 255) echo "no menu" >&2; exit 1 ;;
  esac
)";

}  // namespace

std::optional<int> AnswerUnixOption(int argc, char** argv) {
  // With only the program's path there is no option to answer, so the usual run goes on.
  if (argc < 2) return std::nullopt;
  return AnswerHelpOption(argv[1], {.program = "taviron",
                                    .screen = "terminal",
                                    .synopsis = kSynopsis,
                                    .exit_heading = "Exit status",
                                    .more_exits = "  128+n  ended by signal n\n",
                                    .endings = kEndings});
}

}  // namespace taviron
