// What the Windows console host keeps between calls: the console's handles,
// what the user's console was before the program, and what the host painted
// in the menu's own screen buffer.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "seam/screen_placement.h"

namespace taviron {

struct Win32Console {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE user_screen = INVALID_HANDLE_VALUE;  // the buffer the user's console showed
  HANDLE output = INVALID_HANDLE_VALUE;       // the menu's own buffer, or user_screen
  DWORD saved_input_mode = 0;
  CONSOLE_CURSOR_INFO saved_cursor{};
  WORD saved_attributes = 0x07;
  COORD origin{};  // the window's top left cell in the output buffer
  int window_columns = 80;
  int window_rows = 25;
  COORD start_cursor{};  // relative to the user's window
  bool mouse = true;
  bool restored = false;
  std::vector<CHAR_INFO> shown;  // the window's cells as last painted, for painting changes only
  CONSOLE_CURSOR_INFO shown_cursor{};
  ScreenPlacement placement;  // where the screen shows in the window; nowhere when too small
  std::optional<ScreenCell> followed;      // first cell of the last view that followed a focus
  std::vector<std::string> fatal_reports;  // UTF-8 lines for standard error
  HANDLE break_event = nullptr;            // set by Ctrl-C and Ctrl-Break; wakes a wait
};

}  // namespace taviron
