#!/bin/sh
# A shell script that loops on the demo menu and acts on each choice.
# taviron remembers the last choice under save index 0 in demo.sav, so the
# menu comes back with it highlighted; Quit (the last entry) is never kept.
# Run it from anywhere: ./demo.sh, or TAVIRON=/path/to/taviron ./demo.sh
cd "$(dirname "$0")" || exit 1
taviron=${TAVIRON:-taviron}

while :; do
  "$taviron" demo.mnu 0 demo.sav
  choice=$?
  case $choice in
    1) date ;;
    2) ls -l ;;
    3) whoami ;;
    4) df -h . ;;
    6) cat demo.mnu ;;
    7 | 200) exit 0 ;;  # Quit, or Esc
    250) exit 0 ;;      # the help text was asked for and is shown
    *)
      echo "demo.sh: taviron ended with $choice (0: no entries, 255: an error)" >&2
      exit 1
      ;;
  esac
  printf 'Press Enter for the menu. '
  read -r _ || exit 0
done
