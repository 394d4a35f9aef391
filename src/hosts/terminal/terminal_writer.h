// The display path of the terminal host: a copy of what the terminal shows,
// brought up to the PC screen in one write() per frame, which never blocks a
// signal. The first frame
// (again after a suspend) takes the terminal over: its alternate screen,
// scroll region and insert mode reset, raw keys, mouse reports. Suspending
// and leaving put it back as it was found. Output that is not a frame makes
// the next frame start from absolute moves.
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "hosts/terminal/frame_encoder.h"
#include "hosts/terminal/terminal_database.h"
#include "hosts/terminal/terminal_view.h"
#include "pc/pc_font.h"
#include "seam/screen_shape.h"

namespace taviron {

// The PC cursor as the terminal should show it.
struct CursorLook {
  int row = 0;  // PC screen cell, 0-based
  int column = 0;
  bool visible = false;
  int style = 0;  // DECSCUSR number (1 blinking block, 3 blinking underline); 0 the terminal's own
};

// The line a terminal too small for the focus shows: "terminal too small:
// 30x5" (its columns and rows), or, where that does not fit its width, the
// longest shorter form that does.
std::string TooSmallText(int columns, int rows);

class TerminalWriter {
 public:
  // Takes over the terminal on fd (which stays the caller's, and is made
  // non-blocking): raw keys from now on, the rest with the first frame.
  TerminalWriter(int fd, const TerminalCapabilities& capabilities, ColourDepth depth, bool mouse,
                 const GlyphChoice& glyphs);
  TerminalWriter(const TerminalWriter&) = delete;
  TerminalWriter& operator=(const TerminalWriter&) = delete;

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // Where the PC screen stands on the terminal, as the last frame placed it;
  // nowhere while the terminal is too small for the focus.
  const ScreenPlacement& placement() const { return placement_; }

  // Shows the PC screen, `screen_rows` rows of 80 cells, and its cursor. A
  // terminal smaller than the screen shows the part that keeps the focus in
  // view (FollowFocus), or, where its line does not fit, one line that says
  // the terminal is too small.
  void ShowFrame(std::span<const std::uint16_t> cells, int screen_rows, const CursorLook& cursor,
                 const std::optional<ViewFocus>& focus);
  // The characters the PC codes show from now on: the run's font.
  void UseFont(const FontTable& font) { encoder_.UseFont(font); }
  // Takes the terminal's size anew; the next frame draws everything.
  void Resize();
  // The terminal as it was before the program, and back again.
  void Suspend();
  void Resume();
  // Puts the terminal back for good, clearing what was drawn where there is
  // no alternate screen. With the terminal gone nothing is written.
  void Leave(bool terminal_alive);
  // After Leave: the PC screen's rows from the first to the last that shows
  // anything, in their colours, as ordinary output.
  void WriteLastingText(std::span<const std::uint16_t> cells, int screen_rows);

 private:
  void TakeOver();
  std::optional<ScreenPlacement> ChooseView(const std::optional<ViewFocus>& focus);
  void ShowView(const ScreenPlacement& view, std::span<const std::uint16_t> cells, int last_row);
  void MoveShownCells(const ScreenPlacement& view);
  void ShowTooSmall();
  void GiveBack(bool clear);
  static std::optional<ScreenCell> RestingCell(const CursorLook& cursor,
                                               const std::optional<ViewFocus>& focus);
  void PlaceCursor(const CursorLook& cursor, const std::optional<ScreenCell>& resting);
  void SetCursorStyle(int style);
  void Flush();
  bool WaitUntilWritable();

  int fd_;
  TerminalCapabilities capabilities_;
  ColourDepth depth_;
  bool mouse_;
  termios found_{};  // the modes the terminal had
  int rows_ = 24;
  int columns_ = 80;
  int screen_rows_ = 25;
  ScreenPlacement placement_;
  std::optional<ScreenCell> followed_;  // first cell of the last view that followed a focus
  bool too_small_shown_ = false;
  FrameEncoder encoder_;
  std::array<std::uint16_t, kScreenColumns * kMostScreenRows> shown_{};
  bool taken_over_ = false;  // the first frame's settings were sent
  bool redraw_ = true;
  int cursor_visibility_ = -1;  // as last sent; -1 unknown
  int cursor_style_ = 0;
  bool stalled_ = false;  // the terminal took nothing for a while
  std::string out_;
};

}  // namespace taviron
