// The PC screen of a run on the in-memory host, to compare with what the
// real program shows on a terminal for the same command and keys: glyphs and
// colours, cell for cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_host.h"
#include "pc/machine.h"
#include "pty_terminal.h"
#include "test_folder.h"

namespace taviron {

struct PcScreen {
  std::vector<std::uint16_t> cells;  // character, attribute in the high byte; 80 a row
  int rows = 25;
  ColourDepth depth = ColourDepth::kSixteen;
};

// The PC screen of the command (run in the folder, on a PC set up for a
// terminal with these facts) once it waits for a key after the keys.
PcScreen ReferenceScreen(const Folder& folder, const std::vector<std::string>& arguments,
                         const TerminalFacts& facts, const std::vector<KeyStroke>& keys = {});

// Compares PC rows first..last with the terminal from terminal row `top` and
// column `left` on (left of 0 where the terminal starts further right on the
// PC screen; columns the terminal does not have are left out): glyphs,
// colours (none at all without colours) and bold.
// Text left on the terminal after the end is ordinary output: there a cell
// that shows nothing may be a blank in the terminal's own colours. Returns
// where the cells differ, empty when nowhere.
std::string Differences(const PtyTerminal& terminal, const PcScreen& screen, int first, int last,
                        int top, int left, bool left_as_output = false);

}  // namespace taviron
