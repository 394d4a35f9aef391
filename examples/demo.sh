#!/bin/sh
# A shell script that loops on the demo menu and acts on each choice.
# taviron remembers the last choice under save index 0, so the menu comes
# back with it highlighted; Quit (the last entry) is never kept. The save
# file is kept with the user's state, not beside this script.
# Run it from anywhere: examples/demo.sh in a checkout after the README's
# build command or in an unpacked release archive, or
# TAVIRON=/path/to/taviron examples/demo.sh.
cd "$(dirname "$0")" || exit 1

# The program of an unpacked release archive, or the one built in this
# checkout (release, then debug), else the one on PATH.
built_program() {
  for candidate in ../taviron ../build-release/taviron ../build/taviron; do
    if [ -x "$candidate" ]; then
      echo "$candidate"
      return
    fi
  done
  echo taviron
}
taviron=${TAVIRON:-$(built_program)}
state=${XDG_STATE_HOME:-$HOME/.local/state}/taviron
mkdir -p "$state" || exit 1

while :; do
  rc=0
  "$taviron" demo.mnu 0 "$state/demo.sav" || rc=$?
  case $rc in
    1) date ;;
    2) ls -l ;;
    3) whoami ;;
    4) df -h . ;;
    6) cat demo.mnu ;;
    7 | 200) exit 0 ;;  # Quit, or Esc
    250) exit 0 ;;      # the help screen was asked for and is shown
    0)
      echo "demo.sh: demo.mnu has no entries" >&2
      exit 1
      ;;
    255)
      echo "demo.sh: taviron could not show the menu (see its message)" >&2
      exit 1
      ;;
    *)
      echo "demo.sh: taviron ended with $rc" >&2
      exit 1
      ;;
  esac
  printf 'Press Enter for the menu. '
  read -r _ || exit 0
done
