#include "app/unix_options.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "app/version_answer.h"

namespace taviron {
namespace {

constexpr int kFatalExitCode = 255;

constexpr std::string_view kUsage = R"(Usage: taviron MENUFILE [nnn] [SAVEFILE]
       taviron [OPTIONS] [--] MENUFILE [nnn] [SAVEFILE]
       taviron --help | --version

Shows the lines of MENUFILE as a framed menu on the terminal; the user picks
one with the keys or the mouse, and the exit status is its number.

Arguments:
  MENUFILE  the menu: the first line that is not a comment (";" first) is the
            heading, each further line is one entry, an empty line a gap that
            takes a number; at most 18 entries. Default: TAVIRON.MNU. A name
            without a folder is also looked for beside the program.
  nnn       a save index from 0 to 255 (or "$" and hexadecimal digits): the
            last choice is kept in byte nnn of SAVEFILE and chosen first next
            time; the last entry (Quit) is never kept.
  SAVEFILE  the 256-byte save file. Default: TAVIRON.SAV.
  An empty argument counts as none.

Options, in front of the arguments, in any order ("--" ends them):
  --timeout=SECONDS  1-3600: the highlighted entry is chosen by itself after
                   SECONDS, counted down below the menu; a key stops the count
  --default=N      1-18: the entry to start on when none is remembered
To test a script without a terminal:
  --keys=SCRIPT    types the words of SCRIPT: key names (Down Enter Esc F3
                   Alt-X ...), characters, repeats (Down*5), click:COL,ROW ...
  --screen         prints the last screen on standard output
  --rows=25|43|50  the rows of the screen

Exit status:
  1-18   the number of the chosen entry
  0      the menu has no entry with text
  200    left with Esc, Alt-X or the right mouse button
  250    the program's help screen was shown (taviron /?)
  255    a fatal error (also one line on standard error), or Ctrl-C
  128+n  ended by signal n

Environment:
  NO_COLOR         not empty: no colours
  TAVIRON_NOMOUSE  set: the mouse is left to the terminal's text selection
  NullDir          not empty: MENUFILE is looked for in the current folder only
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

int Print(std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return written && std::fflush(stdout) == 0 ? 0 : kFatalExitCode;
}

}  // namespace

std::optional<int> AnswerUnixOption(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  const std::string_view option = argv[1];
  if (option == "--help" || option == "-h") return Print(kUsage);
  if (option == "--version") return Print(VersionAnswer("taviron"));
  return std::nullopt;
}

}  // namespace taviron
