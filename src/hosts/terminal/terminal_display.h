// The display side of the terminal host: opens the terminal and reads its
// entry in the terminal database, shows the PC screen on it through the
// terminal writer and puts the terminal back. The terminal host owns the
// display's state and calls its writer directly to resize, suspend and resume.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "hosts/terminal/terminal_database.h"
#include "hosts/terminal/terminal_writer.h"
#include "seam/host_side.h"

namespace taviron {

// How the user asked for the terminal to be used (from the environment).
struct TerminalOptions {
  bool no_colour = false;  // NO_COLOR: bold and reverse only
  bool no_mouse = false;   // TAVIRON_NOMOUSE: the terminal keeps its text selection
  std::string glyphs;      // TAVIRON_GLYPHS: utf8, lines or ascii; else the locale decides
};

// What the opened terminal offers; the program's start-up is set from it.
struct TerminalFacts {
  int rows = 24;
  int columns = 80;
  ColourDepth depth = ColourDepth::kNone;
  bool mouse = false;
};

// What the display keeps between calls: the terminal it runs on, the
// terminal's entry in the terminal database, the writer that shows the PC
// screen there, and the PC screen's cells as last read from the machine.
struct TerminalDisplay {
  int fd = -1;
  std::optional<TerminalDatabase> database;
  std::optional<TerminalWriter> writer;
  int screen_rows = 25;
  std::array<std::uint16_t, kScreenColumns * kMostScreenRows> cells{};
};

// Opens /dev/tty and takes it over (catching the host's signals first).
// Returns an empty text and fills facts, or one line saying why not.
std::string OpenTerminalDisplay(TerminalDisplay& display, const TerminalOptions& options,
                                TerminalFacts& facts);
bool TerminalDisplayOpen(const TerminalDisplay& display);
// The terminal's file descriptor for reading keys.
int TerminalInputFd(const TerminalDisplay& display);

// Sends the cells that changed since the last call and places the cursor;
// on a terminal smaller than the screen, the part that keeps the machine's
// view focus in view.
void ShowScreen(TerminalDisplay& display, const Machine& machine);

// Ends the display: mouse reporting off, the screen before the program back
// (or the screen cleared where there is no alternate screen). With the terminal
// gone nothing is written.
void LeaveTerminalDisplay(TerminalDisplay& display, bool terminal_alive);
// After LeaveTerminalDisplay: writes the rows of the machine's screen from the
// first to the last that shows anything, in their colours, as ordinary output.
void WriteLastingText(TerminalDisplay& display, const Machine& machine);
// Frees the terminal and its entry and puts the signal handlers back.
void CloseTerminalDisplay(TerminalDisplay& display);

}  // namespace taviron
