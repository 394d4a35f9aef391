#include "hosts/terminal/terminal_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <tuple>
#include <utility>
#include <vector>

#include "hosts/terminal/terminal_signals.h"

namespace taviron {
namespace {

constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";
constexpr std::uint16_t kPlainBlank = 0x0720;  // light grey on black
constexpr std::size_t kFrameBytes = 8192;      // room for a full frame of most screens
constexpr int kStallLimit = 400;               // milliseconds a write waits for a terminal

// The terminal's size as it says, else as its entry says, else 24 x 80.
std::pair<int, int> SizeOf(int fd, const TerminalCapabilities& capabilities) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    return {size.ws_row, size.ws_col};
  }
  return {capabilities.height > 0 ? capabilities.height : 24,
          capabilities.width > 0 ? capabilities.width : 80};
}

// Keys as they are typed (no line editing, echo or signal keys, Enter as
// CR), and a line feed that only moves down, which the encoder's moves use.
termios RawModes(termios modes) {
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

std::string TooSmallText(int columns, int rows) {
  const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
  for (const std::string& text :
       {"terminal too small: " + size, "too small: " + size, std::string("too small"), size}) {
    if (static_cast<int>(text.size()) <= columns) return text;
  }
  return size.substr(0, static_cast<std::size_t>(std::max(columns, 0)));
}

TerminalWriter::TerminalWriter(int fd, const TerminalCapabilities& capabilities, ColourDepth depth,
                               bool mouse, const GlyphChoice& glyphs)
    : fd_(fd),
      capabilities_(capabilities),
      depth_(depth),
      mouse_(mouse),
      encoder_(capabilities_, depth, rows_, columns_, glyphs) {
  out_.reserve(kFrameBytes);
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  tcgetattr(fd_, &found_);
  Resume();
}

void TerminalWriter::ShowFrame(std::span<const std::uint16_t> cells, int screen_rows,
                               const CursorLook& cursor, const std::optional<ViewFocus>& focus) {
  out_.clear();
  const bool first = !taken_over_;
  if (first) TakeOver();
  if (screen_rows != screen_rows_) {
    screen_rows_ = screen_rows;
    redraw_ = true;
  }
  if (const std::optional<ScreenPlacement> view = ChooseView(focus)) {
    const std::optional<ScreenCell> resting = RestingCell(cursor, focus);
    ShowView(*view, cells, resting ? resting->row : -1);
    PlaceCursor(cursor, resting);
  } else {
    ShowTooSmall();
  }
  if (first && mouse_) out_ += kMouseOn;
  Flush();
}

// A terminal of another size chooses its view afresh.
void TerminalWriter::Resize() {
  const std::pair<int, int> size = SizeOf(fd_, capabilities_);
  if (size != std::pair(rows_, columns_)) followed_.reset();
  std::tie(rows_, columns_) = size;
  encoder_.Resize(rows_, columns_);
  placement_ = PlaceScreen(screen_rows_, rows_, columns_);
  redraw_ = true;
}

void TerminalWriter::Suspend() {
  out_.clear();
  GiveBack(false);
  Flush();
  tcsetattr(fd_, TCSANOW, &found_);
}

void TerminalWriter::Resume() {
  const termios raw = RawModes(found_);
  tcsetattr(fd_, TCSANOW, &raw);
  Resize();
}

void TerminalWriter::Leave(bool terminal_alive) {
  if (terminal_alive) {
    out_.clear();
    GiveBack(true);
    Flush();
  }
  tcsetattr(fd_, TCSANOW, &found_);
}

void TerminalWriter::WriteLastingText(std::span<const std::uint16_t> cells, int screen_rows) {
  const auto row_cells = [&cells](int row) {
    return cells.subspan(static_cast<std::size_t>(row * kScreenColumns), kScreenColumns);
  };
  const auto shows_something = [&row_cells](int row) {
    for (const std::uint16_t cell : row_cells(row)) {
      if (!ShowsNothing(cell)) return true;
    }
    return false;
  };
  int first = 0;
  int last = screen_rows - 1;
  while (first <= last && !shows_something(first)) ++first;
  while (last >= first && !shows_something(last)) --last;
  out_.clear();
  for (int row = first; row <= last; ++row) {
    const std::span<const std::uint16_t> line = row_cells(row);
    std::size_t end = line.size();
    while (end > 0 && ShowsNothing(line[end - 1])) --end;
    encoder_.Forget();
    for (std::size_t column = 0; column < end; ++column) encoder_.Write(out_, line[column]);
    encoder_.EndLineDrawing(out_);
    out_ += capabilities_.plain;
    out_ += "\r\n";
  }
  Flush();
}

std::optional<ScreenPlacement> TerminalWriter::ChooseView(const std::optional<ViewFocus>& focus) {
  return taviron::ChooseView(screen_rows_, rows_, columns_, focus, followed_);
}

// A view that moved is drawn as any other frame, cell by cell where the
// terminal shows something else than before.
// The row the cursor rests on is drawn last, so that the cursor is near its
// place when the cells are written.
void TerminalWriter::ShowView(const ScreenPlacement& view, std::span<const std::uint16_t> cells,
                              int last_row) {
  if (too_small_shown_) redraw_ = true;
  too_small_shown_ = false;
  if (!redraw_ && view != placement_) MoveShownCells(view);
  placement_ = view;
  if (redraw_) {
    encoder_.DrawAll(out_, placement_, shown_, cells, last_row);
  } else {
    encoder_.DrawChanges(out_, placement_, shown_, cells, last_row);
  }
  redraw_ = false;
}

// The copy of what the terminal shows, for a view of the same size that
// shows other screen cells: each terminal cell now stands for the screen cell
// the new view puts there.
void TerminalWriter::MoveShownCells(const ScreenPlacement& view) {
  const std::vector<std::uint16_t> before(shown_.begin(), shown_.end());
  const auto at = [](int row, int column) {
    return static_cast<std::size_t>(row * kScreenColumns + column);
  };
  for (int row = 0; row < view.rows; ++row) {
    for (int column = 0; column < view.columns; ++column) {
      shown_[at(view.first_row + row, view.first_column + column)] =
          before[at(placement_.first_row + row, placement_.first_column + column)];
    }
  }
}

// TooSmallText on the top row, the rest cleared and the cursor hidden;
// written once until a resize.
void TerminalWriter::ShowTooSmall() {
  placement_ = {};
  if (too_small_shown_ && !redraw_) return;
  const std::string text = TooSmallText(columns_, rows_);
  std::array<std::uint16_t, kScreenColumns> line;
  line.fill(kPlainBlank);
  for (std::size_t index = 0; index < text.size() && index < line.size(); ++index) {
    line[index] = static_cast<std::uint16_t>((kPlainBlank & 0xFF00) | text[index]);
  }
  std::array<std::uint16_t, kScreenColumns> shown{};
  const ScreenPlacement top_row = {.rows = 1, .columns = std::min(columns_, kScreenColumns)};
  encoder_.DrawAll(out_, top_row, shown, line);
  PlaceCursor({}, std::nullopt);
  too_small_shown_ = true;
  redraw_ = false;
}

// Settings sent with the first frame: the alternate screen, sgr0 in full
// (also the character set that its SGR part used later leaves alone), the
// line-drawing set made ready where it is used, and no scroll region or
// insert mode left by an earlier program.
void TerminalWriter::TakeOver() {
  out_ += capabilities_.enter_alternate;
  out_ += capabilities_.plain;
  if (encoder_.glyph_mode() == GlyphMode::kLineDrawing) out_ += capabilities_.enable_line_drawing;
  out_ += ExpandCapability(capabilities_.scroll_region, 0, rows_ - 1);
  out_ += capabilities_.insert_off;
  encoder_.Forget();
  redraw_ = true;
  cursor_visibility_ = -1;
  taken_over_ = true;
}

// Mouse reports off, the terminal's own cursor style and colours, the cursor
// shown, and the screen before the program; without an alternate screen the
// screen cleared if asked. The cursor goes to the bottom row's start first,
// so that where the terminal ignores the alternate screen (GNU screen's
// altscreen off) what follows goes on below the menu. Nothing before the
// first frame took the terminal over.
void TerminalWriter::GiveBack(bool clear) {
  if (!taken_over_) return;
  if (mouse_) out_ += kMouseOff;
  SetCursorStyle(0);
  encoder_.EndLineDrawing(out_);
  out_ += capabilities_.plain;
  if (depth_ != ColourDepth::kNone) out_ += capabilities_.default_colours;
  if (clear && capabilities_.leave_alternate.empty()) out_ += capabilities_.clear;
  out_ += ExpandCapability(capabilities_.move, rows_ - 1, 0);
  out_ += capabilities_.show_cursor;
  out_ += capabilities_.leave_alternate;
  encoder_.Forget();
  cursor_visibility_ = -1;
  taken_over_ = false;
}

// Where the terminal's cursor goes after a frame: to the PC cursor where it
// shows, else to the first text cell of the focus line (the choice), where
// screen readers look and where a terminal that cannot hide its cursor shows
// it; none without either.
std::optional<ScreenCell> TerminalWriter::RestingCell(const CursorLook& cursor,
                                                      const std::optional<ViewFocus>& focus) {
  if (cursor.visible) return ScreenCell{cursor.column, cursor.row};
  if (focus) return ScreenCell{focus->text_column, focus->line.top};
  return std::nullopt;
}

// The cursor to its resting cell where the view shows it, visible if the PC
// cursor is; a hidden cursor without one stays where the last cell left it.
void TerminalWriter::PlaceCursor(const CursorLook& cursor,
                                 const std::optional<ScreenCell>& resting) {
  const ScreenPlacement& place = placement_;
  const int row = resting ? resting->row - place.first_row : -1;
  const int column = resting ? resting->column - place.first_column : -1;
  const bool inside = row >= 0 && row < place.rows && column >= 0 && column < place.columns;
  if (inside) encoder_.MoveTo(out_, place.top + row, place.left + column);
  const int visibility = cursor.visible && inside ? 1 : 0;
  if (visibility != 0) SetCursorStyle(cursor.style);
  if (visibility != cursor_visibility_) {
    out_ += visibility != 0 ? capabilities_.show_cursor : capabilities_.hide_cursor;
    cursor_visibility_ = visibility;
  }
}

void TerminalWriter::SetCursorStyle(int style) {
  if (style == cursor_style_) return;
  const std::string sequence = style == 0 ? capabilities_.default_cursor_style
                                          : ExpandCapability(capabilities_.cursor_style, style);
  if (sequence.empty()) return;
  out_ += sequence;
  cursor_style_ = style;
}

// One write() for all of it where the terminal takes it. The terminal is
// written without blocking: while it takes nothing, the write waits on it
// together with the signal pipe, so that a terminal that stopped reading
// never holds up a signal. Output that a signal cuts short, or that the
// terminal took nothing of for kStallLimit, is given up and the next frame
// draws everything; after such a stall no write waits until the terminal
// takes one whole again.
void TerminalWriter::Flush() {
  std::size_t written = 0;
  while (written < out_.size()) {
    const ssize_t count = write(fd_, out_.data() + written, out_.size() - written);
    if (count > 0) {
      written += static_cast<std::size_t>(count);
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else if (count == 0 || errno != EAGAIN || stalled_ || !WaitUntilWritable()) {
      break;  // the terminal is gone, stalled, or a signal waits
    }
  }
  if (written == out_.size()) {
    stalled_ = false;
  } else {
    encoder_.Forget();
    cursor_visibility_ = -1;
    redraw_ = true;
  }
  out_.clear();
}

// False when a signal came first or the terminal stalled.
bool TerminalWriter::WaitUntilWritable() {
  pollfd watched[2] = {{fd_, POLLOUT, 0}, {TerminalSignalFd(), POLLIN, 0}};
  const int ready = poll(watched, 2, kStallLimit);
  if (ready == 0) stalled_ = true;
  return ready < 0 ? errno == EINTR : ready > 0 && watched[1].revents == 0;
}

}  // namespace taviron
