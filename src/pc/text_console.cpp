/*
 * Drives the text screen of the run's Machine: the cursor lives in the machine, while the current
 * attribute and a half-read extended key live in the run's TextConsoleState. Every cell is written
 * to the displayed video segment as a 16-bit value with the attribute in the high byte. Output
 * passes WriteByte, which acts on CR, LF, backspace and bell and puts any other byte as a glyph,
 * wrapping at the last column and scrolling at the last row. A key read hands an extended key over
 * as a 0 byte, and its scan code comes on the next read. Waits go to the host, and a host-asked
 * end or a pending Ctrl-Break ends the program through ExitProgram. StartTextConsole records the
 * start-up mode and attribute that ConsoleSetMode later returns to.
 */
#include "pc/text_console.h"

#include <optional>

#include "common/run_part.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace taviron {
namespace {

// The BIOS field holds the row count less one, so 24 there means 25 rows before ShownScreenRows
// takes it.
int ScreenRows() { return ShownScreenRows(Pc().bios_rows_minus_one + 1); }

// Each cell is two bytes (character, then attribute), in row order, so column 3 of row 2 is at (2
// * kScreenColumns + 3) * 2.
std::uint16_t CellOffsetOf(int column, int row) {
  return static_cast<std::uint16_t>((row * kScreenColumns + column) * 2);
}

// A space in the current attribute, so cleared areas take the colours set last.
std::uint16_t BlankCell() { return static_cast<std::uint16_t>(TextConsole().attribute << 8 | ' '); }

// Copies each row up by one through a one-row buffer, top first, so no row is read after it was
// overwritten; then the last row is blanked, and the cursor does not move.
void ScrollUp() {
  const std::uint16_t segment = DisplayedSegment();
  const int rows = ScreenRows();
  std::uint8_t row_bytes[kScreenColumns * 2];
  for (int row = 1; row < rows; ++row) {
    CopyFromVideo(segment, CellOffsetOf(0, row), row_bytes, sizeof row_bytes);
    CopyToVideo(segment, CellOffsetOf(0, row - 1), row_bytes, sizeof row_bytes);
  }
  FillVideoCells(segment, CellOffsetOf(0, rows - 1), BlankCell(), kScreenColumns);
}

// On the last row the screen scrolls and the cursor row stays; the column is left to the caller.
void LineFeed() {
  Machine& pc = Pc();
  if (pc.cursor_row + 1 >= ScreenRows()) {
    ScrollUp();
  } else {
    ++pc.cursor_row;
  }
}

// Past the last column the cursor wraps to column 0 of the next line, which scrolls the screen
// when it was on the last row.
void PutGlyph(std::uint8_t character) {
  Machine& pc = Pc();
  const auto cell = static_cast<std::uint16_t>(TextConsole().attribute << 8 | character);
  FillVideoCells(DisplayedSegment(), CellOffsetOf(pc.cursor_column, pc.cursor_row), cell, 1);
  if (++pc.cursor_column >= kScreenColumns) {
    pc.cursor_column = 0;
    LineFeed();
  }
}

// The bell is only counted in pc.bells; any byte not listed here, tab included, is drawn as its
// glyph.
void WriteByte(std::uint8_t character) {
  Machine& pc = Pc();
  switch (character) {
    case '\r':
      pc.cursor_column = 0;
      break;
    case '\n':
      LineFeed();
      break;
    case '\b':
      if (pc.cursor_column > 0) --pc.cursor_column;
      break;
    case 0x07:
      ++pc.bells;
      break;
    default:
      PutGlyph(character);
  }
}

void WriteText(std::string_view text) {
  for (char c : text) WriteByte(static_cast<std::uint8_t>(c));
}

// Ctrl-Break: the keyboard buffer is emptied, "^C" and a line end written and
// the program ends with 255.
void CheckBreak() {
  Machine& pc = Pc();
  // Cleared first, so a later check does not handle the same break again.
  if (!pc.break_pending) return;
  pc.break_pending = false;
  pc.keyboard.clear();
  // A half-read extended key is dropped with the buffer; otherwise the next read would return its
  // stale scan code.
  TextConsole().scan_code_pending = false;
  WriteText("^C");
  ConsoleNewLine();
  ExitProgram(255);
}

bool KeyInBuffer() {
  const Machine& pc = Pc();
  // A pending break counts as a key, so a reader blocked in ConsoleGetChar wakes and reaches
  // CheckBreak.
  return TextConsole().scan_code_pending || !pc.keyboard.empty() || pc.break_pending;
}

// An end the host asks for (a signal, a hang-up) ends the program here,
// through the exit hooks like every other end.
void EndIfAsked(WaitResult result) {
  if (result.kind == WaitResult::Kind::kEnd) ExitProgram(result.exit_code);
}

// With nullopt the host waits without a limit.
void WaitInHost(std::optional<std::uint64_t> deadline) {
  Machine& pc = Pc();
  EndIfAsked(pc.host->Wait(pc, deadline));
}

}  // namespace

TextConsoleState& TextConsole() { return RunPart<TextConsoleState>::Current(); }

void StartTextConsole() {
  Machine& pc = Pc();
  // Modes 0 to 3 and 7 are text modes and are kept; any other is set to 3 through the video BIOS
  // (AH 0, AL the mode).
  if (pc.video_mode != 7 && pc.video_mode > 3) {
    Registers set_mode{.ax = 0x0003};
    VideoBios(set_mode);
  }
  // Bit 8 marks more than 25 rows, as ConsoleSetMode reads it: mode 3 with 50 rows gives 259.
  TextConsole().startup_mode =
      static_cast<std::uint16_t>(pc.video_mode + (pc.bios_rows_minus_one + 1 > 25 ? 256 : 0));
  std::uint8_t cell[2];
  CopyFromVideo(DisplayedSegment(), CellOffsetOf(pc.cursor_column, pc.cursor_row), cell, 2);
  // The attribute under the cursor becomes the starting colour, with bit 7 (blink) dropped.
  TextConsole().startup_attribute = cell[1] & 0x7F;
  TextConsole().attribute = TextConsole().startup_attribute;
}

void ConsoleClear() {
  Machine& pc = Pc();
  // Blanks every shown cell from offset 0 in the current attribute, then homes the cursor.
  FillVideoCells(DisplayedSegment(), 0, BlankCell(),
                 static_cast<std::uint32_t>(kScreenColumns * ScreenRows()));
  pc.cursor_column = 0;
  pc.cursor_row = 0;
}

void ConsoleClearLineEnd() {
  const Machine& pc = Pc();
  // Blanks from the cursor to the end of the row and leaves the cursor there; at column 0 this is
  // the whole row.
  FillVideoCells(DisplayedSegment(), CellOffsetOf(pc.cursor_column, pc.cursor_row), BlankCell(),
                 static_cast<std::uint32_t>(kScreenColumns - pc.cursor_column));
}

void ConsoleGoTo(int column, int row) {
  // Coordinates are 1-based, and any position off the screen leaves the cursor where it is.
  if (column < 1 || column > kScreenColumns || row < 1 || row > ScreenRows()) return;
  Pc().cursor_column = static_cast<std::uint8_t>(column - 1);
  Pc().cursor_row = static_cast<std::uint8_t>(row - 1);
}

int ConsoleColumn() { return Pc().cursor_column + 1; }
int ConsoleRow() { return Pc().cursor_row + 1; }

void ConsoleForeground(std::uint8_t colour) {
  // A colour above 15 sets blink with its low four bits as the foreground and clears the
  // background: 20 gives 84h.
  if (colour > 15) {
    TextConsole().attribute = static_cast<std::uint8_t>((colour & 0x0F) | 0x80);
  } else {
    // Keeps background bits 4 to 6, clears blink and puts the colour in the foreground bits.
    TextConsole().attribute = static_cast<std::uint8_t>((TextConsole().attribute & 0x70) | colour);
  }
}

void ConsoleBackground(std::uint8_t colour) {
  // Only three bits of the colour fit in the background; blink and the foreground stay.
  TextConsole().attribute =
      static_cast<std::uint8_t>((TextConsole().attribute & 0x8F) | ((colour & 7) << 4));
}

// Bit 3 is the foreground's intensity.
void ConsoleBright() { TextConsole().attribute |= 0x08; }
void ConsoleDim() { TextConsole().attribute &= 0xF7; }

void ConsoleWrite(std::string_view text) {
  // A pending Ctrl-Break ends the program before anything of this text is written.
  CheckBreak();
  WriteText(text);
}

void ConsoleNewLine() {
  Pc().cursor_column = 0;
  LineFeed();
}

// Never blocks on the first empty poll; a second empty poll with no output
// since the first means the caller is spinning for input, so the machine
// waits in the host instead.
bool ConsoleKeyWaiting(std::optional<std::uint64_t> until) {
  Machine& pc = Pc();
  if (KeyInBuffer()) return true;
  // A wait whose deadline is now lets the host bring in input without blocking.
  WaitInHost(pc.host->Now());
  if (KeyInBuffer()) return true;
  // idle_polls counts the empty polls in a row; a key read and the blocking wait below reset it.
  if (++pc.idle_polls >= 2) {
    // The screen is presented before blocking, so what the program drew shows while it waits.
    pc.host->Present(pc);
    pc.waiting_for_input = true;
    WaitInHost(until);
    pc.waiting_for_input = false;
    pc.idle_polls = 0;
  }
  return KeyInBuffer();
}

std::uint8_t ConsoleGetChar() {
  Machine& pc = Pc();
  // Blocks until a key, a Ctrl-Break or a host end; the screen is presented first.
  if (!KeyInBuffer()) {
    pc.host->Present(pc);
    while (!KeyInBuffer()) WaitInHost(std::nullopt);
  }
  CheckBreak();
  pc.idle_polls = 0;
  // The second read after an extended key returns its scan code, so a caller sees 0 and then the
  // scan.
  if (TextConsole().scan_code_pending) {
    TextConsole().scan_code_pending = false;
    return TextConsole().pending_scan_code;
  }
  const KeyStroke key = pc.keyboard.front();
  pc.keyboard.pop_front();
  if (key.character == 0) {
    TextConsole().scan_code_pending = true;
    TextConsole().pending_scan_code = key.scan;
  }
  return key.character;
}

void ConsoleWait(std::uint16_t milliseconds) {
  if (milliseconds == 0) return;
  Machine& pc = Pc();
  // Waits again whenever the host returns early, until its clock reaches the deadline.
  const std::uint64_t deadline = pc.host->Now() + milliseconds;
  pc.host->Present(pc);
  while (pc.host->Now() < deadline) WaitInHost(deadline);
}

void ConsoleWaitForFile(WaitableFile file) {
  Machine& pc = Pc();
  // The host's end is acted on before a Ctrl-Break.
  EndIfAsked(pc.host->WaitForFile(pc, file));
  CheckBreak();
}

void ConsoleSetMode(std::uint16_t mode) {
  // The low byte is the BIOS mode and bit 8 asks for the 8x8 font: 103h sets mode 3 and then loads
  // it through AX 1112h.
  std::uint8_t bios_mode = static_cast<std::uint8_t>(mode);
  // Non-text modes fall back to 3, as at start-up.
  if (bios_mode != 7 && bios_mode > 3) bios_mode = 3;
  Registers set_mode{.ax = bios_mode};
  VideoBios(set_mode);
  if (mode & 0x100) {
    Registers small_font{.ax = 0x1112};
    VideoBios(small_font);
  }
  // Colours return to the start-up attribute, and the screen is cleared in them.
  TextConsole().attribute = TextConsole().startup_attribute;
  ConsoleClear();
}

}  // namespace taviron
