/*
 * Builds the screen that an in-memory run of the program leaves behind, then compares a libvterm
 * terminal's cells with it. ReferenceScreen queues the keys on a MemoryHost, runs the program to
 * its end or to its wait for a further key, and copies each displayed cell row by row, 80 to a
 * row. Differences reads those cells back, with the attribute in the high byte and the CP437
 * character in the low byte, and checks glyph, bold and colours against the terminal.
 */
#include "pc_screen.h"

#include <algorithm>

#include "driver/program.h"
#include "hosts/memory/memory_host.h"
#include "pc/cp437.h"

namespace taviron {

PcScreen ReferenceScreen(const Folder& folder, const std::vector<std::string>& arguments,
                         const TerminalFacts& facts, const std::vector<KeyStroke>& keys) {
  MemoryHost host;
  // Keys are queued before the run, so the program reads them in this order.
  for (const KeyStroke key : keys) host.Press(key);
  MachineConfig config = MachineConfigFor(facts);
  config.arguments = {TAVIRON_PROGRAM};
  config.arguments.insert(config.arguments.end(), arguments.begin(), arguments.end());
  config.current_directory = folder.path.string();
  RunProgram(host, config);  // to its end, or its wait for a key after the keys
  const Machine& shown = host.final_machine();
  // The row count comes from bios_rows_minus_one, so 24 there gives 25 rows of cells.
  PcScreen screen{.rows = shown.bios_rows_minus_one + 1, .depth = facts.depth};
  for (int row = 0; row < screen.rows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      screen.cells.push_back(DisplayedCell(shown, column, row));
    }
  }
  return screen;
}

std::string Differences(const PtyTerminal& terminal, const PcScreen& screen, int first, int last,
                        int top, int left, bool left_as_output) {
  std::string differences;
  int count = 0;
  int rows = 0;
  int columns = 0;
  vterm_get_size(terminal.vt, &rows, &columns);
  // Columns are clipped to what the terminal shows after the shift: left -3 starts at column 3,
  // and left 2 on an 80-column terminal stops before column 78.
  const int first_column = std::max(0, -left);
  const int end_column = std::min(kScreenColumns, columns - left);
  for (int row = first; row <= last; ++row) {
    for (int column = first_column; column < end_column; ++column) {
      const std::uint16_t pc = screen.cells[static_cast<std::size_t>(row * 80 + column)];
      const CellStyle style = StyleOf(static_cast<std::uint8_t>(pc >> 8), screen.depth);
      // Screen row first lands on terminal row top.
      const VTermScreenCell cell = CellAt(terminal, top + row - first, left + column);
      const char32_t glyph = style.hidden ? U' ' : Cp437Glyph(static_cast<std::uint8_t>(pc));
      const char32_t shown = cell.chars[0] == 0 ? U' ' : cell.chars[0];
      bool same = shown == glyph && (cell.attrs.bold != 0) == style.bold;
      // With left_as_output, a cell that shows nothing needs only a blank with a background index
      // of 0 or below.
      if (left_as_output && ShowsNothing(pc)) {
        same = shown == U' ' && BackgroundIndex(cell) <= 0;
      } else if (screen.depth == ColourDepth::kNone) {
        same = same && (cell.attrs.reverse != 0) == style.reverse && ForegroundIndex(cell) == -1 &&
               BackgroundIndex(cell) == -1;
      } else {
        same = same && ForegroundIndex(cell) == style.foreground &&
               BackgroundIndex(cell) == style.background;
      }
      if (!same && ++count <= 5) {
        differences +=
            "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1) + "; ";
      }
    }
  }
  // At most five positions are listed; past that, the total count follows.
  return count > 5 ? differences + std::to_string(count) + " cells in all" : differences;
}

}  // namespace taviron
