#define _XOPEN_SOURCE_EXTENDED 1
#include "hosts/terminal/terminal_display.h"

#include <fcntl.h>
#include <langinfo.h>
#include <ncurses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>
// term.h names every capability as a macro; these two clash with fields here.
#undef columns
#undef lines

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "hosts/terminal/terminal_signals.h"
#include "hosts/terminal/terminal_view.h"
#include "platform/cp437.h"
#include "platform/host_rules.h"

namespace taviron {
namespace {

using ScreenCells = std::array<std::uint16_t, kScreenColumns * kMostScreenRows>;

// Where terminfo output goes while text is built: tputs hands its bytes to a
// function that takes nothing else.
std::string* g_capture = nullptr;

// Wide characters need a UTF-8 character type; the C locale has none.
void UseUtf8CharacterType() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool HasCapability(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

void AppendCapability(std::string& out, const char* name, int parameter = -1);

// What puts the terminal back after a crash, where curses cannot run: mouse
// reporting off, the cursor's own shape, visible, plain, and the screen
// before the program back.
std::string CrashRestoreText() {
  std::string text = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";
  for (const char* name : {"Se", "cnorm", "sgr0", "rmcup"}) AppendCapability(text, name);
  return text;
}

// Checks the terminal type without curses writing anything; while its
// terminfo entry is loaded, also prepares what a crash writes.
std::string CheckTerminalType(const char* term, int fd, bool& alternate, bool& mouse) {
  if (term == nullptr || *term == '\0') return "TERM is not set, so the terminal cannot be driven";
  int status = 0;
  if (setupterm(term, fd, &status) != OK) {
    return "unknown terminal type \"" + VisibleText(term) + "\"";
  }
  const bool addressable = HasCapability("cup");
  alternate = HasCapability("smcup");
  mouse = HasCapability("kmous");
  PrepareCrashRestore(fd, CrashRestoreText());
  del_curterm(cur_term);
  if (!addressable) return "terminal type \"" + VisibleText(term) + "\" cannot place the cursor";
  return {};
}

void SendMouseModes(const TerminalDisplay& display, bool on) {
  if (!display.mouse) return;
  std::fputs(on ? "\x1b[?1000h\x1b[?1003h\x1b[?1006h" : "\x1b[?1006l\x1b[?1003l\x1b[?1000l",
             display.tty);
  std::fflush(display.tty);
}

void StartColours(TerminalDisplay& display, bool no_colour) {
  display.depth = ColourDepth::kNone;
  if (no_colour || !has_colors() || start_color() != OK) return;
  display.depth = COLORS >= 16 && COLOR_PAIRS > PairsNeeded(ColourDepth::kSixteen)
                      ? ColourDepth::kSixteen
                      : ColourDepth::kEight;
  for (int attribute = 0; attribute < 0x80; ++attribute) {
    const CellStyle style = StyleOf(static_cast<std::uint8_t>(attribute), display.depth);
    if (style.pair != 0) init_pair(style.pair, style.foreground, style.background);
  }
}

void Relayout(TerminalDisplay& display) {
  display.placement = PlaceScreen(display.screen_rows, LINES, COLS);
  erase();
  display.repaint = true;
}

// The rows of the machine's displayed screen, as cells.
ScreenCells ReadScreenCells(const Machine& machine, int rows) {
  ScreenCells cells{};
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      cells[static_cast<std::size_t>(row * kScreenColumns + column)] =
          DisplayedCell(machine, column, row);
    }
  }
  return cells;
}

attr_t AttributesOf(const CellStyle& style) {
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  return attributes;
}

void DrawCell(const TerminalDisplay& display, int y, int x, std::uint16_t cell) {
  const CellStyle style = StyleOf(static_cast<std::uint8_t>(cell >> 8), display.depth);
  const char32_t glyph = style.hidden ? U' ' : Cp437Glyph(static_cast<std::uint8_t>(cell));
  const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t character;
  setcchar(&character, text, AttributesOf(style), style.pair, nullptr);
  mvadd_wch(y, x, &character);  // ERR in the bottom-right cell, drawn all the same
}

int CaptureByte(int byte) {
  *g_capture += static_cast<char>(byte);
  return byte;
}

void AppendCapability(std::string& out, const char* name, int parameter) {
  if (!HasCapability(name)) return;
  const char* value = tigetstr(name);
  g_capture = &out;
  tputs(parameter < 0 ? value : tiparm(value, parameter), 1, CaptureByte);
  g_capture = nullptr;
}

// Sets the terminal's cursor style (DECSCUSR, where terminfo knows it).
void SetCursorStyle(TerminalDisplay& display, int style) {
  if (style == display.cursor_style) return;
  std::string sequence;
  AppendCapability(sequence, style == 0 ? "Se" : "Ss", style == 0 ? -1 : style);
  if (sequence.empty()) return;
  std::fputs(sequence.c_str(), display.tty);
  std::fflush(display.tty);
  display.cursor_style = style;
}

// The PC cursor, unless hidden: a blinking block when it covers more than
// half of the cell, else a blinking underline.
void PlaceCursor(TerminalDisplay& display, const Machine& machine) {
  constexpr int kBlinkingBlock = 1;
  constexpr int kBlinkingUnderline = 3;
  const ScreenPlacement& place = display.placement;
  const int row = machine.cursor_row - place.first_row;
  const int column = machine.cursor_column - place.first_column;
  const int top = machine.cursor_top & 0x1F;
  const int bottom = machine.cursor_bottom & 0x1F;
  const bool hidden = CursorHidden(machine);
  const bool inside = row >= 0 && row < place.rows && column >= 0 && column < place.columns;
  const int cell_height = machine.video_mode == 7 ? 14 : 8;
  const int visibility = !hidden && inside ? 1 : 0;
  if (inside) move(place.top + row, place.left + column);
  if (visibility != 0) {
    SetCursorStyle(display,
                   2 * (bottom - top + 1) > cell_height ? kBlinkingBlock : kBlinkingUnderline);
  }
  if (visibility != display.cursor_visibility) {
    curs_set(visibility);
    display.cursor_visibility = visibility;
  }
}

void AppendStyle(const TerminalDisplay& display, std::string& out, const CellStyle& style) {
  AppendCapability(out, "sgr0");
  if (style.bold) AppendCapability(out, "bold");
  if (style.blink) AppendCapability(out, "blink");
  if (style.reverse) AppendCapability(out, "rev");
  if (display.depth == ColourDepth::kNone) return;
  AppendCapability(out, "setaf", style.foreground);
  AppendCapability(out, "setab", style.background);
}

// One screen row up to its last cell that shows anything, then a line end.
void AppendLastingRow(const TerminalDisplay& display, std::string& out,
                      const std::uint16_t* cells) {
  int end = kScreenColumns;
  while (end > 0 && ShowsNothing(cells[end - 1])) --end;
  std::optional<std::uint8_t> attribute;
  for (int column = 0; column < end; ++column) {
    const auto cell_attribute = static_cast<std::uint8_t>(cells[column] >> 8);
    const CellStyle style = StyleOf(cell_attribute, display.depth);
    if (attribute != cell_attribute) AppendStyle(display, out, style);
    attribute = cell_attribute;
    AppendUtf8(out, style.hidden ? U' ' : Cp437Glyph(static_cast<std::uint8_t>(cells[column])));
  }
  AppendCapability(out, "sgr0");
  out += "\r\n";
}

}  // namespace

std::string OpenTerminalDisplay(TerminalDisplay& display, const TerminalOptions& options,
                                TerminalFacts& facts) {
  UseUtf8CharacterType();
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return std::string("no terminal to show the menu on (/dev/tty: ") + std::strerror(errno) + ")";
  std::string problem;
  if (tcgetpgrp(fd) != getpgrp()) problem = "started in the background; run it in the foreground";
  const char* term = std::getenv("TERM");
  bool alternate = false;
  bool mouse = false;
  if (problem.empty()) problem = CheckTerminalType(term, fd, alternate, mouse);
  if (problem.empty() && !StartTerminalSignals()) problem = "cannot catch signals";
  FILE* tty = problem.empty() ? fdopen(fd, "r+") : nullptr;
  if (!problem.empty() || tty == nullptr) {
    close(fd);
    StopTerminalSignals();
    return problem.empty() ? "cannot open the terminal" : problem;
  }
  use_env(FALSE);
  use_tioctl(TRUE);
  SCREEN* screen = newterm(term, tty, tty);
  if (screen == nullptr) {
    std::fclose(tty);
    StopTerminalSignals();
    return "curses cannot start on terminal type \"" + VisibleText(term) + "\"";
  }
  display = TerminalDisplay{.curses = screen, .tty = tty, .alternate_screen = alternate};
  set_term(screen);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);
  StartColours(display, options.no_colour);
  display.mouse = mouse && !options.no_mouse;
  SendMouseModes(display, true);
  Relayout(display);
  facts = {.rows = LINES, .columns = COLS, .depth = display.depth, .mouse = display.mouse};
  return {};
}

bool TerminalDisplayOpen(const TerminalDisplay& display) { return display.curses != nullptr; }

int TerminalInputFd(const TerminalDisplay& display) {
  return display.tty == nullptr ? -1 : fileno(display.tty);
}

void ShowScreen(TerminalDisplay& display, const Machine& machine) {
  const int rows = ScreenRowsOf(machine);
  if (rows != display.screen_rows) {
    display.screen_rows = rows;
    Relayout(display);
  }
  const ScreenCells cells = ReadScreenCells(machine, rows);
  const ScreenPlacement& place = display.placement;
  for (int row = 0; row < place.rows; ++row) {
    for (int column = 0; column < place.columns; ++column) {
      const auto index = static_cast<std::size_t>((place.first_row + row) * kScreenColumns +
                                                  place.first_column + column);
      if (!display.repaint && display.shown[index] == cells[index]) continue;
      display.shown[index] = cells[index];
      DrawCell(display, place.top + row, place.left + column, cells[index]);
    }
  }
  display.repaint = false;
  PlaceCursor(display, machine);
  refresh();
}

void ResizeTerminalDisplay(TerminalDisplay& display) {
  winsize size{};
  if (ioctl(TerminalInputFd(display), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
      size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  Relayout(display);
}

void SuspendTerminalDisplay(TerminalDisplay& display) {
  SendMouseModes(display, false);
  SetCursorStyle(display, 0);
  endwin();
}

void ResumeTerminalDisplay(TerminalDisplay& display) {
  refresh();
  SendMouseModes(display, true);
  ResizeTerminalDisplay(display);
  clearok(curscr, TRUE);
  display.cursor_visibility = -1;
}

void LeaveTerminalDisplay(TerminalDisplay& display, bool terminal_alive) {
  if (!TerminalDisplayOpen(display)) return;
  if (terminal_alive) {
    SendMouseModes(display, false);
    SetCursorStyle(display, 0);
    if (!display.alternate_screen) {
      erase();
      refresh();
    }
    curs_set(1);
  }
  endwin();
}

void WriteLastingText(TerminalDisplay& display, const Machine& machine) {
  const int rows = display.screen_rows;
  const ScreenCells cells = ReadScreenCells(machine, rows);
  const auto row_shows_something = [&cells](int row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      if (!ShowsNothing(cells[static_cast<std::size_t>(row * kScreenColumns + column)]))
        return true;
    }
    return false;
  };
  int first = 0;
  int last = rows - 1;
  while (first <= last && !row_shows_something(first)) ++first;
  while (last >= first && !row_shows_something(last)) --last;
  std::string out;
  for (int row = first; row <= last; ++row) {
    AppendLastingRow(display, out, &cells[static_cast<std::size_t>(row * kScreenColumns)]);
  }
  std::fwrite(out.data(), 1, out.size(), display.tty);
  std::fflush(display.tty);
}

void CloseTerminalDisplay(TerminalDisplay& display) {
  if (!TerminalDisplayOpen(display)) return;
  delscreen(display.curses);
  std::fclose(display.tty);
  StopTerminalSignals();
  display = TerminalDisplay{};
}

}  // namespace taviron
