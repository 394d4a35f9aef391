#!/usr/bin/env bash
# Benchmarks taviron against the menu programs a script author would pick
# instead, on the same menus in an 80 x 25 pseudo-terminal, and prints a
# Markdown report (see bench/run_peers.py). Builds the release program, the
# floor program and the pseudo-terminal driver; installs nothing. The peers
# that are installed take part:
#   apt-get install dialog whiptail fzf smenu
# Needs: cmake, ninja, g++, gcc, pkg-config, libvterm-dev, python3.
#   bench/run-peers.sh [--rounds N]          (default 15 rounds)
# The release program (linked -static-pie) is measured against the floor and
# the goals; the Debian package's program (the "debian" preset, linked to the
# system's shared libraries) takes part as the peer "taviron-dynamic".
# BUILD_DIR and DYNAMIC_BUILD_DIR name other build folders for the two.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build-release}
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target taviron >/dev/null
dynamic_build=${DYNAMIC_BUILD_DIR:-build-debian}
cmake --preset debian -B "$dynamic_build" >/dev/null
cmake --build "$dynamic_build" --target taviron >/dev/null

tools="$build/bench-peers"
mkdir -p "$tools"
g++ -std=c++20 -O2 -Wall -Wextra -I tests/e2e -o "$tools/pty_bench" bench/pty_bench.cpp \
  $(pkg-config --cflags --libs vterm) -lutil
gcc -O2 -Wall -Wextra -o "$tools/floor" bench/floor.c

missing=()
for peer in dialog whiptail fzf smenu; do command -v "$peer" >/dev/null || missing+=("$peer"); done
if ((${#missing[@]})); then
  echo "Not installed, left out: ${missing[*]} (apt-get install ${missing[*]})" >&2
fi

exec python3 bench/run_peers.py --taviron "$build/taviron" \
  --taviron-dynamic "$dynamic_build/taviron" --pty-bench "$tools/pty_bench" \
  --floor "$tools/floor" "$@" bench/menus/five.mnu bench/menus/eighteen.mnu
