// What the terminal display keeps between calls, owned by the terminal host:
// the terminal it runs on, the terminal's entry in the terminal database, the
// writer that shows the PC screen there, and the PC screen's cells as last
// read from the machine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "hosts/terminal/terminal_database.h"
#include "hosts/terminal/terminal_writer.h"
#include "platform/machine.h"

namespace taviron {

constexpr int kMostScreenRows = 50;

struct TerminalDisplay {
  int fd = -1;
  std::optional<TerminalDatabase> database;
  std::optional<TerminalWriter> writer;
  int screen_rows = 25;
  std::array<std::uint16_t, kScreenColumns * kMostScreenRows> cells{};
};

}  // namespace taviron
