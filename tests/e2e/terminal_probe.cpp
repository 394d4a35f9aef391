// A small program on the terminal host for its end-to-end tests. It shows all
// 256 glyphs and the 128 colour attributes, writes the code of every byte it
// reads from the console and the mouse as the mouse driver reports it, and
// does what some keys ask: Q ends with 42, H leaves text and ends with 250
// (as the help screen does), E reports a fatal error and ends with 255, W
// waits 3 seconds, B makes the cursor a block, N hides it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/text.h"
#include "hosts/terminal/terminal_host.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/pc_run.h"
#include "pc/startup.h"
#include "pc/text_console.h"

namespace taviron {
namespace {

void PutCell(int column, int row, std::uint8_t character, std::uint8_t attribute) {
  FillVideoCells(DisplayedSegment(), static_cast<std::uint16_t>(((row - 1) * 80 + column - 1) * 2),
                 static_cast<std::uint16_t>(attribute << 8 | character), 1);
}

// Rows 1-8: code r*32+c at column c+1; rows 9-10: attribute a as "X" at
// column a%64+1.
void DrawGlyphsAndColours() {
  for (int code = 0; code < 256; ++code) {
    PutCell(code % 32 + 1, code / 32 + 1, static_cast<std::uint8_t>(code), 0x07);
  }
  for (int attribute = 0; attribute < 128; ++attribute) {
    PutCell(attribute % 64 + 1, attribute / 64 + 9, 'X', static_cast<std::uint8_t>(attribute));
  }
}

// Shows the pointer's cell and every button state seen so far ("010" after
// a click). Writes only when the reading changed: output between two key
// polls would keep the console from waiting.
void ShowMouse() {
  static Registers shown{.ax = 0xFFFF, .bx = 0xFFFF};
  static std::string buttons_seen;
  Registers registers{.ax = 3};
  MouseDriver(registers);
  if (registers.bx == shown.bx && registers.cx == shown.cx && registers.dx == shown.dx) return;
  if (registers.bx != shown.bx) buttons_seen += static_cast<char>('0' + registers.bx);
  shown = registers;
  ConsoleGoTo(1, 13);
  ConsoleWrite(("mouse " + IntegerText(registers.cx / 8) + "," + IntegerText(registers.dx / 8) +
                " buttons " + buttons_seen)
                   .View());
  ConsoleClearLineEnd();
}

void SetCursorShape(std::uint16_t shape) {
  Registers registers{.ax = 0x0100, .cx = shape};
  VideoBios(registers);
}

void ShowKey(std::string& keys, std::uint8_t code) {
  static const char kHex[] = "0123456789abcdef";
  keys += kHex[code >> 4];
  keys += kHex[code & 15];
  keys += ' ';
  ConsoleGoTo(1, 12);
  ConsoleWrite("keys " + keys.substr(keys.size() > 70 ? keys.size() - 69 : 0));
}

void Act(std::uint8_t code) {
  switch (code) {
    case 'Q':
      ExitProgram(42);
    case 'H':
      ConsoleClear();
      ConsoleWrite("lasting line one\r\n\r\n  line three\r\n");
      ExitProgram(250);
    case 'E':
      ReportFatalError(" Menu file error ", "Can not open \x1b[31mBAD.MNU");
      ExitProgram(255);
    case 'W':
      ConsoleWait(3000);
      break;
    case 'B':
      SetCursorShape(0x0007);
      break;
    case 'N':
      SetCursorShape(0x2000);
      break;
    default:
      break;
  }
}

int Probe(TerminalHost& host) {
  const MachineConfig config = MachineConfigFor(host.facts());
  const PcRun run;
  int code = 0;
  try {
    StartPc(host, config);
    DrawGlyphsAndColours();
    std::string keys;
    bool scan_code_next = false;  // an extended key gives 0, then its scan code
    for (;;) {
      ShowMouse();
      ConsoleGoTo(1, 15);
      if (!ConsoleKeyWaiting()) continue;
      const std::uint8_t key = ConsoleGetChar();
      ShowKey(keys, key);
      if (!scan_code_next) Act(key);
      scan_code_next = !scan_code_next && key == 0;
    }
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  host.Finish(Pc(), code);
  return code;
}

}  // namespace
}  // namespace taviron

int main() {
  taviron::TerminalHost host;
  const char* no_colour = std::getenv("NO_COLOR");
  const char* glyphs = std::getenv("TAVIRON_GLYPHS");
  const std::string failure = host.Open({.no_colour = no_colour != nullptr && *no_colour != '\0',
                                         .no_mouse = std::getenv("TAVIRON_NOMOUSE") != nullptr,
                                         .glyphs = glyphs != nullptr ? glyphs : ""});
  if (!failure.empty()) {
    std::fprintf(stderr, "terminal_probe: %s\n", failure.c_str());
    return 255;
  }
  return taviron::Probe(host);
}
