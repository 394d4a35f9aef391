// The text console: the whole screen as a cursor with a current attribute,
// line output with wrap and scroll, key reading and waits. Drawing other than
// line output goes straight to the screen buffer (screen toolkit).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "seam/host.h"

namespace taviron {

struct TextConsoleState {
  std::uint8_t attribute = 0x07;  // ConsoleAttribute: read and set directly by the console services
  std::uint16_t startup_mode = 3;  // BIOS mode at start-up, +256 when more than 25 rows showed
  std::uint8_t startup_attribute = 0x07;  // cell under the cursor at start-up, blink cleared
  bool scan_code_pending = false;         // an extended key's second half waits
  std::uint8_t pending_scan_code = 0;
};

TextConsoleState& TextConsole();

// Run-time start-up: a video mode other than 7 or 0-3 becomes mode 3; the
// start-up mode and attribute are taken.
void StartTextConsole();

void ConsoleClear();
void ConsoleClearLineEnd();
void ConsoleGoTo(int column, int row);
int ConsoleColumn();
int ConsoleRow();
void ConsoleForeground(std::uint8_t colour);
void ConsoleBackground(std::uint8_t colour);
void ConsoleBright();
void ConsoleDim();
// Writes at the cursor; CR, LF, backspace and bell act as controls.
void ConsoleWrite(std::string_view text);
void ConsoleNewLine();
// True when a key is waiting. A caller that polls again and again is made to
// wait in the host meanwhile: as long as it takes, or with `until` (on the
// machine's clock) until then at most, so that a caller that also waits for a
// time sleeps until the key or that time.
bool ConsoleKeyWaiting(std::optional<std::uint64_t> until = std::nullopt);
std::uint8_t ConsoleGetChar();
void ConsoleWait(std::uint16_t milliseconds);
// Waits in the host until the file has something to read. As DOS checks for
// Ctrl-C while it reads a device, Ctrl-Break ends the program here, as does an
// end the host asks for; keys typed meanwhile stay in the keyboard buffer.
void ConsoleWaitForFile(WaitableFile file);
void ConsoleSetMode(std::uint16_t mode);

}  // namespace taviron
