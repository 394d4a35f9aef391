#include "hosts/win32/win32_paint.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "pc/pc_font.h"
#include "seam/host_rules.h"

namespace taviron {
namespace {

// A PC cell as a console cell, by the run's font: a wide character's two
// cells as the console's leading and trailing halves of it.
CHAR_INFO FontCell(const FontTable& font, std::uint16_t pc_cell, std::uint16_t before) {
  const auto code = static_cast<std::uint8_t>(pc_cell);
  const bool right_half = font.right_half != 0 && code == font.right_half;
  char32_t character = font.characters[right_half ? static_cast<std::uint8_t>(before) : code];
  if (character > 0xFFFF) character = U'?';  // beyond one UTF-16 unit
  CHAR_INFO cell{};
  cell.Char.UnicodeChar = static_cast<WCHAR>(character);
  // No blinking here: bit 7 would brighten the background.
  cell.Attributes = static_cast<WORD>((pc_cell >> 8) & 0x7F);
  if (font.wide[code]) cell.Attributes |= COMMON_LVB_LEADING_BYTE;
  if (right_half) cell.Attributes |= COMMON_LVB_TRAILING_BYTE;
  return cell;
}

CHAR_INFO BlankCell(const Win32Console& win32) {
  CHAR_INFO cell{};
  cell.Char.UnicodeChar = L' ';
  cell.Attributes = win32.saved_attributes & 0x7F;
  return cell;
}

// The PC cells of a row from a column on, as far as `count` cells, any half
// of a wide character cut off from its other half made "?".
std::vector<std::uint16_t> RowCells(const Machine& machine, const FontTable& font, int row,
                                    int first_column, int count) {
  std::vector<std::uint16_t> line(static_cast<std::size_t>(count));
  for (int column = 0; column < count; ++column) {
    line[static_cast<std::size_t>(column)] = DisplayedCell(machine, first_column + column, row);
  }
  ReplaceLoneHalves(font, line);
  return line;
}

bool SameCell(const CHAR_INFO& a, const CHAR_INFO& b) {
  return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

std::size_t CellIndex(const Win32Console& win32, int column, int row) {
  return static_cast<std::size_t>(row * win32.window_columns + column);
}

// The window's cells: the part of the machine's screen the view shows where
// it shows it, blanks in the user's colours around it.
std::vector<CHAR_INFO> WindowCells(const Win32Console& win32, const Machine& machine,
                                   const ScreenPlacement& view) {
  std::vector<CHAR_INFO> cells(CellIndex(win32, 0, win32.window_rows), BlankCell(win32));
  const FontTable& font = DisplayedFont(machine);
  for (int row = 0; row < view.rows; ++row) {
    const std::vector<std::uint16_t> line =
        RowCells(machine, font, view.first_row + row, view.first_column, view.columns);
    for (int column = 0; column < view.columns; ++column) {
      const std::uint16_t before = column > 0 ? line[static_cast<std::size_t>(column - 1)] : 0;
      cells[CellIndex(win32, view.left + column, view.top + row)] =
          FontCell(font, line[static_cast<std::size_t>(column)], before);
    }
  }
  return cells;
}

// "console too small: 30x5" on the top row, cut to the window's width.
std::vector<CHAR_INFO> TooSmallCells(const Win32Console& win32) {
  std::vector<CHAR_INFO> cells(CellIndex(win32, 0, win32.window_rows), BlankCell(win32));
  const std::string text = "console too small: " + std::to_string(win32.window_columns) + "x" +
                           std::to_string(win32.window_rows);
  const std::size_t shown = std::min(text.size(), static_cast<std::size_t>(win32.window_columns));
  for (std::size_t index = 0; index < shown && win32.window_rows > 0; ++index) {
    cells[index].Char.UnicodeChar = static_cast<WCHAR>(text[index]);
  }
  return cells;
}

// The rows from the first to the last whose cells differ from those shown.
struct RowSpan {
  int first = 0;
  int last = 0;
};

std::optional<RowSpan> ChangedRows(const std::vector<CHAR_INFO>& shown,
                                   const std::vector<CHAR_INFO>& cells, int columns, int rows) {
  if (shown.size() != cells.size()) return RowSpan{0, rows - 1};
  std::optional<RowSpan> changed;
  for (int row = 0; row < rows; ++row) {
    const auto begin = cells.begin() + row * columns;
    if (std::equal(begin, begin + columns, shown.begin() + row * columns, SameCell)) continue;
    changed = RowSpan{changed ? changed->first : row, row};
  }
  return changed;
}

// Paints the window's rows that changed since the last paint. The console
// reads them from their own place in the whole grid of cells, so that the
// rectangle it reads always lies inside the grid.
void PaintCells(Win32Console& win32, std::vector<CHAR_INFO> cells) {
  const int columns = win32.window_columns;
  const int rows = win32.window_rows;
  assert(cells.size() == CellIndex(win32, 0, rows));
  if (const std::optional<RowSpan> changed = ChangedRows(win32.shown, cells, columns, rows)) {
    assert(changed->first >= 0 && changed->first <= changed->last && changed->last < rows);
    SMALL_RECT region{win32.origin.X, static_cast<SHORT>(win32.origin.Y + changed->first),
                      static_cast<SHORT>(win32.origin.X + columns - 1),
                      static_cast<SHORT>(win32.origin.Y + changed->last)};
    WriteConsoleOutputW(win32.output, cells.data(),
                        {static_cast<SHORT>(columns), static_cast<SHORT>(rows)},
                        {0, static_cast<SHORT>(changed->first)}, &region);
  }
  win32.shown = std::move(cells);
}

// The BIOS cursor shape as the console's cursor, unless hidden: its height
// as a share of the cell.
CONSOLE_CURSOR_INFO CursorShape(const Machine& machine) {
  const PcCursor cursor = DisplayedCursor(machine);
  if (CursorHidden(cursor)) return {1, FALSE};
  const int top = cursor.top;
  const int bottom = cursor.bottom;
  const int cell_lines = bottom < 8 ? 8 : 16;
  const int percent = std::clamp((bottom - top + 1) * 100 / cell_lines, 1, 100);
  return {static_cast<DWORD>(percent), TRUE};
}

// The cursor where the view shows its cell; hidden where it shows none.
void PlaceCursor(Win32Console& win32, const Machine& machine, const ScreenPlacement& view) {
  CONSOLE_CURSOR_INFO shape = CursorShape(machine);
  const PcCursor cursor = DisplayedCursor(machine);
  const int column = cursor.column - view.first_column;
  const int row = cursor.row - view.first_row;
  if (column < 0 || column >= view.columns || row < 0 || row >= view.rows) shape.bVisible = FALSE;
  if (shape.bVisible) {
    SetConsoleCursorPosition(win32.output, {static_cast<SHORT>(win32.origin.X + view.left + column),
                                            static_cast<SHORT>(win32.origin.Y + view.top + row)});
  }
  if (shape.dwSize != win32.shown_cursor.dwSize || shape.bVisible != win32.shown_cursor.bVisible) {
    SetConsoleCursorInfo(win32.output, &shape);
    win32.shown_cursor = shape;
  }
}

// A cell that shows nothing on the user's console: a blank on its background.
bool ShowsNothing(const Win32Console& win32, std::uint16_t cell) {
  const auto character = static_cast<std::uint8_t>(cell);
  const bool blank = character == 0x00 || character == 0x20 || character == 0xFF;
  return blank && ((cell >> 12) & 7) == ((win32.saved_attributes >> 4) & 7);
}

// The row's cells up to the last that shows something.
int ShownLength(const Win32Console& win32, const Machine& machine, int row) {
  int length = kScreenColumns;
  while (length > 0 && ShowsNothing(win32, DisplayedCell(machine, length - 1, row))) --length;
  return length;
}

// Writes the row's first cells in runs of one colour.
void WriteRow(const Win32Console& win32, const Machine& machine, int row, int length) {
  std::wstring run;
  WORD colour = 0;
  const auto flush = [&] {
    DWORD written = 0;
    SetConsoleTextAttribute(win32.user_screen, colour);
    WriteConsoleW(win32.user_screen, run.data(), static_cast<DWORD>(run.size()), &written, nullptr);
    run.clear();
  };
  const FontTable& font = DisplayedFont(machine);
  const std::vector<std::uint16_t> line = RowCells(machine, font, row, 0, length);
  for (int column = 0; column < length; ++column) {
    const std::uint16_t before = column > 0 ? line[static_cast<std::size_t>(column - 1)] : 0;
    CHAR_INFO cell = FontCell(font, line[static_cast<std::size_t>(column)], before);
    if ((cell.Attributes & COMMON_LVB_TRAILING_BYTE) != 0)
      continue;  // the wide character covers it
    cell.Attributes &= ~COMMON_LVB_LEADING_BYTE;
    if (!run.empty() && cell.Attributes != colour) flush();
    colour = cell.Attributes;
    run += cell.Char.UnicodeChar;
  }
  if (!run.empty()) flush();
  SetConsoleTextAttribute(win32.user_screen, win32.saved_attributes);
  DWORD written = 0;
  WriteConsoleW(win32.user_screen, L"\r\n", 2, &written, nullptr);
}

}  // namespace

void ReadWindow(Win32Console& win32) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(win32.output, &info)) return;
  win32.origin = {info.srWindow.Left, info.srWindow.Top};
  win32.window_columns = info.srWindow.Right - info.srWindow.Left + 1;
  win32.window_rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  win32.shown.clear();
}

void Paint(Win32Console& win32, const Machine& machine) {
  if (win32.window_columns <= 0 || win32.window_rows <= 0) return;
  const std::optional<ScreenPlacement> view =
      ChooseView(ScreenRowsOf(machine), win32.window_rows, win32.window_columns,
                 ViewFocusOf(machine), win32.followed);
  win32.placement = view.value_or(ScreenPlacement{});
  PaintCells(win32, view ? WindowCells(win32, machine, *view) : TooSmallCells(win32));
  PlaceCursor(win32, machine, win32.placement);
}

void WriteLastingText(const Win32Console& win32, const Machine& machine) {
  const int rows = ScreenRowsOf(machine);
  int first = 0;
  int last = rows - 1;
  while (first <= last && ShownLength(win32, machine, first) == 0) ++first;
  while (last >= first && ShownLength(win32, machine, last) == 0) --last;
  for (int row = first; row <= last; ++row) {
    WriteRow(win32, machine, row, ShownLength(win32, machine, row));
  }
}

}  // namespace taviron
