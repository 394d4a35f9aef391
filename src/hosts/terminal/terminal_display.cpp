#include "hosts/terminal/terminal_display.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>

#include "hosts/terminal/terminal_glyphs.h"
#include "hosts/terminal/terminal_signals.h"
#include "hosts/terminal/terminal_view.h"
#include "seam/host_rules.h"

namespace taviron {
namespace {

// What puts the terminal back after a crash, where the writer cannot run:
// mouse reporting off, the cursor's own shape, visible, its own character
// set, plain, and the screen before the program back.
std::string CrashRestoreText(const TerminalCapabilities& capabilities) {
  std::string text = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";
  for (const std::string* capability :
       {&capabilities.default_cursor_style, &capabilities.show_cursor,
        &capabilities.leave_line_drawing, &capabilities.plain, &capabilities.leave_alternate}) {
    text += ExpandCapability(*capability, 0);
  }
  return text;
}

// The colours the terminal offers, as many as the PC colours need.
ColourDepth DepthOf(const TerminalCapabilities& capabilities, bool no_colour) {
  const bool colours = capabilities.colours > 0 && capabilities.colour_pairs > 0 &&
                       !capabilities.foreground.empty() && !capabilities.background.empty();
  if (no_colour || !colours) return ColourDepth::kNone;
  return capabilities.colours >= 16 &&
                 capabilities.colour_pairs > PairsNeeded(ColourDepth::kSixteen)
             ? ColourDepth::kSixteen
             : ColourDepth::kEight;
}

// How characters reach the terminal: as TAVIRON_GLYPHS says, else by the
// locale's character set.
GlyphChoice GlyphsFor(const TerminalCapabilities& capabilities, const TerminalOptions& options) {
  const bool line_drawing =
      !capabilities.line_drawing.empty() && !capabilities.enter_line_drawing.empty();
  return ChooseGlyphs(options.glyphs, CodesetOfLocale(LocaleName()), line_drawing);
}

// The PC cursor, unless hidden: a blinking block when it covers more than
// half of the cell, else a blinking underline.
CursorLook CursorOf(const Machine& machine) {
  constexpr int kBlinkingBlock = 1;
  constexpr int kBlinkingUnderline = 3;
  const PcCursor cursor = DisplayedCursor(machine);
  const int top = cursor.top & 0x1F;
  const int bottom = cursor.bottom & 0x1F;
  return {
      .row = cursor.row,
      .column = cursor.column,
      .visible = !CursorHidden(cursor),
      .style = 2 * (bottom - top + 1) > cursor.cell_lines ? kBlinkingBlock : kBlinkingUnderline};
}

// The rows of the machine's displayed screen, as cells, and the font that
// shows them.
std::span<const std::uint16_t> ReadScreenCells(TerminalDisplay& display, const Machine& machine) {
  const auto cells = std::span(display.cells)
                         .first(static_cast<std::size_t>(display.screen_rows * kScreenColumns));
  CopyDisplayedCells(machine, cells);
  display.writer->UseFont(DisplayedFont(machine));
  return cells;
}

}  // namespace

std::string OpenTerminalDisplay(TerminalDisplay& display, const TerminalOptions& options,
                                TerminalFacts& facts) {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return std::string("no terminal to show the menu on (/dev/tty: ") + std::strerror(errno) + ")";
  std::string problem;
  if (tcgetpgrp(fd) != getpgrp()) problem = "started in the background; run it in the foreground";
  display.database.emplace();
  if (problem.empty()) problem = display.database->Load(std::getenv("TERM"), fd);
  if (problem.empty() && !StartTerminalSignals()) problem = "cannot catch signals";
  if (!problem.empty()) {
    display.database.reset();
    close(fd);
    StopTerminalSignals();
    return problem;
  }
  const TerminalCapabilities& capabilities = display.database->capabilities();
  PrepareCrashRestore(fd, CrashRestoreText(capabilities));
  const ColourDepth depth = DepthOf(capabilities, options.no_colour);
  const bool mouse = capabilities.mouse && !options.no_mouse;
  display.fd = fd;
  display.writer.emplace(fd, capabilities, depth, mouse, GlyphsFor(capabilities, options));
  facts = {.rows = display.writer->rows(),
           .columns = display.writer->columns(),
           .depth = depth,
           .mouse = mouse};
  return {};
}

bool TerminalDisplayOpen(const TerminalDisplay& display) { return display.writer.has_value(); }

int TerminalInputFd(const TerminalDisplay& display) { return display.fd; }

void ShowScreen(TerminalDisplay& display, const Machine& machine) {
  display.screen_rows = ScreenRowsOf(machine);
  display.writer->ShowFrame(ReadScreenCells(display, machine), display.screen_rows,
                            CursorOf(machine), ViewFocusOf(machine));
}

void LeaveTerminalDisplay(TerminalDisplay& display, bool terminal_alive) {
  if (TerminalDisplayOpen(display)) display.writer->Leave(terminal_alive);
}

void WriteLastingText(TerminalDisplay& display, const Machine& machine) {
  display.writer->WriteLastingText(ReadScreenCells(display, machine), display.screen_rows);
}

void CloseTerminalDisplay(TerminalDisplay& display) {
  if (!TerminalDisplayOpen(display)) return;
  display.writer.reset();
  display.database.reset();
  close(display.fd);
  display.fd = -1;
  StopTerminalSignals();
}

}  // namespace taviron
