// What the terminal display keeps between calls, owned by the terminal host:
// the curses screen and the terminal it runs on, what the terminal can do,
// and the cells and cursor it shows. Declared apart from the display's
// functions so that the host can hold it without curses' macros.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "hosts/terminal/terminal_view.h"
#include "platform/machine.h"

struct screen;  // curses' SCREEN

namespace taviron {

constexpr int kMostScreenRows = 50;

struct TerminalDisplay {
  ::screen* curses = nullptr;
  std::FILE* tty = nullptr;
  ColourDepth depth = ColourDepth::kNone;
  bool mouse = false;
  bool alternate_screen = false;  // the terminal keeps the screen before the program
  int screen_rows = 25;
  ScreenPlacement placement;
  std::array<std::uint16_t, kScreenColumns * kMostScreenRows> shown{};
  bool repaint = true;
  int cursor_visibility = -1;  // as last set with curs_set
  int cursor_style = 0;        // as last set with the Ss capability; 0 the terminal's own
};

}  // namespace taviron
