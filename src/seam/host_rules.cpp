/*
 * Helpers the hosts share: choosing the PC screen and machine for a window, reading the cursor
 * shape, and formatting the fatal report line.
 */
#include "seam/host_rules.h"

#include "pc/utf8.h"

namespace taviron {
namespace {

// Only spaces are trimmed, and empty or all-blank text gives an empty view: '  Disk  ' becomes
// 'Disk'.
std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

int ScreenRowsFor(int window_rows) {
  // A 45-row window gets 43 rows; a 30-row window gets 25.
  if (window_rows >= kMostScreenRows) return kMostScreenRows;
  if (window_rows >= 43) return 43;
  return 25;
}

MachineConfig ScreenMachineConfig(int rows, bool colours, bool mouse) {
  MachineConfig config;
  config.rows = static_cast<std::uint8_t>(rows);
  // Any row count other than 43 gets a VGA.
  config.adapter = rows == 43 ? Adapter::kEga : Adapter::kVga;
  config.video_mode = colours ? 3 : 2;
  config.mouse_vector_set = mouse;
  config.mouse_driver_answers = mouse;
  config.mouse_points_at_cells = mouse;
  return config;
}

bool CursorHidden(const PcCursor& cursor) {
  // Top 14 over bottom 0 counts as hidden, as does any top with bit 5 set.
  const int top = cursor.top & 0x1F;
  const int bottom = cursor.bottom & 0x1F;
  return (cursor.top & 0x20) != 0 || top > bottom;
}

bool LeavesScreenText(int exit_code) { return exit_code == 250 || exit_code == 0; }

std::string FatalReportLine(std::string_view program, std::string_view title,
                            std::string_view detail) {
  std::string line = std::string(program) + ": " + VisibleUtf8(TrimBlanks(title));
  const std::string_view trimmed_detail = TrimBlanks(detail);
  if (!trimmed_detail.empty()) line += ": " + VisibleUtf8(trimmed_detail);
  return line;
}

}  // namespace taviron
