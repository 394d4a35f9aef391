// How the PC is set up before the program starts: what the world it runs in
// (a host, a test) asks of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace taviron {

enum class Adapter : std::uint8_t { kMda, kCga, kEga, kVga };

struct MachineConfig {
  Adapter adapter = Adapter::kVga;
  std::uint8_t video_mode = 3;
  std::uint8_t rows = 25;  // 25, 43 or 50 (43/50 need an EGA or VGA)
  std::uint8_t start_attribute = 0x07;
  std::uint8_t cursor_column = 1;  // 1-based, where the prompt left the cursor
  std::uint8_t cursor_row = 1;
  bool mouse_vector_set = false;      // interrupt 33h vector word non-zero
  bool mouse_driver_answers = false;  // reset function answers "present"
  // The host knows the cell the user points at and puts the pointer there
  // (PointMouseAt); without it the host reports movement only (MoveMouse).
  bool mouse_points_at_cells = false;
  std::uint32_t heap_budget = 64 * 1024;
  std::vector<std::string> arguments;    // argument 0 is the program's path
  std::vector<std::string> environment;  // "NAME=value" entries
  std::string current_directory;         // relative file names resolve here; empty: the process's
};

}  // namespace taviron
