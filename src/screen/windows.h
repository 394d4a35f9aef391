// The window stack: framed, filled pop-up rectangles, optionally with a shadow
// to the lower left, each saving the cells it covers and the cursor so that
// closing it (newest first) puts the screen back exactly as it was. Records
// and saved cells live on the DOS heap.
//
// Too many windows or too little memory ends the program with exit code 0
// after the line "Fatal Error (Window No. 4) Max_Windows exceeded." or
// "Fatal Error (Window No. 5) Insufficient memory to create WINDOW." at the
// cursor and a 5-second wait. A window that could not get memory for its
// cells is taken off the stack first, so the exit hooks find only whole
// windows.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace taviron {

constexpr int Max_Windows = 10;

// One open window: its saved rectangle (already widened for a shadow) and
// the cursor as it stood when the window opened.
struct WindowRecord {
  std::uint8_t* Cells = nullptr;  // (x2-x1+1) x (y2-y1+1) cells, row after row
  std::uint8_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::uint8_t CursorColumn = 1, CursorRow = 1;
  std::uint8_t CursorTop = 0, CursorBottom = 0;
};

struct WindowStack {
  std::array<WindowRecord*, Max_Windows> WindowTable{};  // slot k-1 holds window k
  std::uint8_t WindowCount = 0;
  std::uint8_t ShadowColour = 8;  // shadow cells are blanks in this colour on black
};

WindowStack& Windows();

// The reason numbers shown in the fatal line.
enum class WindowFailure : std::uint8_t { kTooManyWindows = 4, kNoMemory = 5 };

// Sets the shadow colour of the run's new, empty stack.
void WindowsStartup();

// Styles 0 to 4 and above 9 (low byte) are frame styles without a shadow;
// 5 to 9 are frame style (style - 5) with a shadow, drawn only when x1 > 1.
// Corners are 16-bit; the saved rectangle keeps their low bytes. A window
// must lie on the screen, x1 and y1 at least 1 and, with a shadow, x2 > x1;
// other corners never write outside the screen segment or the saved buffer,
// and a rectangle whose corners are reversed as bytes saves nothing.
void OpenWindow(int x1, int y1, int x2, int y2, int foreground, int background, int style);
// Restores the newest window's cells, cursor position and shape, and forgets
// it; nothing when no window is open.
void CloseWindow();
// The saving half of OpenWindow: checks, allocation, cells and cursor.
void PushWindow(int x1, int y1, int x2, int y2, int foreground, int background, int style);

// Bytes needed to save the rectangle (corners as bytes); 0 when it is empty.
std::uint32_t RectBytes(int x1, int y1, int x2, int y2);
// Copy the rectangle's cells between the screen and the buffer, row by row;
// nothing beyond the buffer's end is read or written.
void SaveRect(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
void RestoreRect(int x1, int y1, int x2, int y2, std::span<const std::uint8_t> buffer);

// Writes the fatal line, waits 5 seconds and ends the program with code 0.
[[noreturn]] void WindowFatal(WindowFailure reason);

}  // namespace taviron
