// The display side of the terminal host: opens the terminal and reads its
// entry in the terminal database, shows the PC screen on it through the
// terminal writer, suspends and resumes, and puts the terminal back. The
// terminal host owns the display's state.
#pragma once

#include <string>

#include "hosts/terminal/terminal_display_state.h"
#include "hosts/terminal/terminal_host.h"
#include "platform/machine.h"

namespace taviron {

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
// Takes the terminal's new size; the next ShowScreen draws everything.
void ResizeTerminalDisplay(TerminalDisplay& display);
// Suspend: the terminal as it was before the program; resume: back again and
// everything drawn anew.
void SuspendTerminalDisplay(TerminalDisplay& display);
void ResumeTerminalDisplay(TerminalDisplay& display);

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
