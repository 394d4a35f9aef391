/*
 * Keeps a stack of pop-up windows on the DOS heap. OpenWindow first pushes a record with the cells
 * under the window (widened for a shadow) and the cursor, then draws the panel and shadow over
 * them. CloseWindow takes the newest record, copies its cells back, restores the cursor and frees
 * both blocks. Windows must close newest first, since each saved rectangle holds what the windows
 * below had drawn.
 */
#include "screen/windows.h"

#include <memory>
#include <string_view>

#include "common/run_part.h"
#include "common/short_string.h"
#include "common/text.h"
#include "pc/dos.h"
#include "pc/text_console.h"
#include "screen/boxes.h"
#include "screen/coordinates.h"
#include "screen/video.h"

namespace taviron {

namespace {

constexpr std::uint16_t kFatalWaitMilliseconds = 5000;

bool HasShadow(std::uint8_t style) { return style >= 5 && style <= 9; }

// Style 7 draws frame style 2 with a shadow; styles outside 5 to 9 pass through.
int FrameStyle(std::uint8_t style) { return HasShadow(style) ? style - 5 : style; }

std::uint32_t RecordBytes(const WindowRecord& r) { return RectBytes(r.x1, r.y1, r.x2, r.y2); }

std::span<std::uint8_t> SavedCells(const WindowRecord& r) { return {r.Cells, RecordBytes(r)}; }

// A record that did not get its cells leaves the stack before the program
// ends, so that nothing running afterwards finds a half-made window.
[[noreturn]] void AbandonRecord(WindowRecord* record) {
  // The record is the newest entry, pushed just before, and its Cells is still null.
  Windows().WindowTable[--Windows().WindowCount] = nullptr;
  Release(record, sizeof(WindowRecord));
  WindowFatal(WindowFailure::kNoMemory);
}

// The shadow: a column of blanks left of the window from its second row to
// the row below it, and a band under it ending two columns before its right.
void DrawShadow(int x1, int y1, int x2, int y2) {
  const std::uint8_t colour = Windows().ShadowColour;
  // For x1 10, y1 5, x2 30, y2 12: blanks at column 9 on rows 6 to 13, and a band on row 13 from
  // column 10 to 28, which is 19 blanks.
  ForEachRow(Word(y1) + 1, Word(y2) + 1,
             [&](int row) { PutColoured(Word(x1) - 1, row, colour, 0, " "); });
  PutColoured(x1, Word(y2) + 1, colour, 0, CharRun(Word(x2) - Word(x1) - 1, ' '));
}

// Walks the rectangle's rows, handing each row's place on the screen and in
// the buffer (bytes from its start) to copy_row while the buffer lasts.
template <typename CopyRow>
void ForEachSavedRow(int x1, int y1, int x2, int y2, std::size_t buffer_bytes, CopyRow copy_row) {
  const int width = LowByte(x2) - LowByte(x1) + 1;
  if (width < 1) return;
  for (int row = LowByte(y1); row <= LowByte(y2); ++row) {
    // Rows start every width*2 bytes (width 20: 0, 40, 80). A row starting past the buffer's end
    // stops the walk, and a shorter tail is cut by the subspan's size.
    const auto at = static_cast<std::size_t>((row - LowByte(y1)) * width * 2);
    if (at >= buffer_bytes) return;
    copy_row(CellOffset(x1, row), at, width);
  }
}

}  // namespace

WindowStack& Windows() { return RunPart<WindowStack>::Current(); }

// Windows a previous run left open were freed with its heap.
void WindowsStartup() { Windows().ShadowColour = 8; }

void PushWindow(int x1, int y1, int x2, int y2, int, int, int style) {
  WindowStack& s = Windows();
  // Both checks come before any allocation, so these failures leave the stack unchanged.
  if (s.WindowCount >= Max_Windows) WindowFatal(WindowFailure::kTooManyWindows);
  if (LargestFreeBlock() < sizeof(WindowRecord)) WindowFatal(WindowFailure::kNoMemory);
  WindowRecord* record =
      std::construct_at(static_cast<WindowRecord*>(Allocate(sizeof(WindowRecord))));
  s.WindowTable[s.WindowCount++] = record;

  int left = Word(x1);
  int bottom = Word(y2);
  // Same test as OpenWindow's shadow, so the saved rectangle covers exactly what the shadow draws:
  // one more column left, one more row down.
  if (HasShadow(LowByte(style)) && left > 1) {
    --left;
    ++bottom;
  }
  record->x1 = LowByte(left);
  record->y1 = LowByte(y1);
  record->x2 = LowByte(x2);
  record->y2 = LowByte(bottom);
  const std::uint32_t size = RecordBytes(*record);
  // The record is already on the stack; AbandonRecord takes it off before the fatal exit.
  if (size > LargestFreeBlock()) AbandonRecord(record);
  record->Cells = static_cast<std::uint8_t*>(Allocate(size));
  SaveRect(record->x1, record->y1, record->x2, record->y2, SavedCells(*record));

  // The cursor as it stands before the window is drawn; CloseWindow puts it back.
  const CursorState cursor = ReadCursor();
  record->CursorColumn = cursor.column;
  record->CursorRow = cursor.row;
  record->CursorTop = cursor.top;
  record->CursorBottom = cursor.bottom;
}

void OpenWindow(int x1, int y1, int x2, int y2, int foreground, int background, int style) {
  PushWindow(x1, y1, x2, y2, foreground, background, style);
  const std::uint8_t kind = LowByte(style);
  DrawPanel(x1, y1, x2, y2, foreground, background, FrameStyle(kind));
  if (HasShadow(kind) && Word(x1) > 1) DrawShadow(x1, y1, x2, y2);
}

void CloseWindow() {
  WindowStack& s = Windows();
  if (s.WindowCount == 0) return;
  WindowRecord*& slot = s.WindowTable[s.WindowCount - 1];
  WindowRecord* record = slot;
  // Cells are restored before either block is released, and the size released is recomputed from
  // the same saved corners.
  RestoreRect(record->x1, record->y1, record->x2, record->y2, SavedCells(*record));
  PlaceCursor(record->CursorColumn, record->CursorRow);
  ShapeCursor(record->CursorTop, record->CursorBottom);
  Release(record->Cells, RecordBytes(*record));
  Release(record, sizeof(WindowRecord));
  slot = nullptr;
  --s.WindowCount;
}

std::uint32_t RectBytes(int x1, int y1, int x2, int y2) {
  const int width = LowByte(x2) - LowByte(x1) + 1;
  const int height = LowByte(y2) - LowByte(y1) + 1;
  // Corners reversed as bytes give 0, so x from 30 down to 10 saves nothing; a 20 by 3 rectangle
  // takes 120 bytes.
  if (width < 1 || height < 1) return 0;
  return static_cast<std::uint32_t>(width * height * 2);
}

void SaveRect(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
  ForEachSavedRow(x1, y1, x2, y2, buffer.size(),
                  [&](std::uint16_t offset, std::size_t at, int width) {
                    ScreenToMemory(offset, buffer.subspan(at), width);
                  });
}

void RestoreRect(int x1, int y1, int x2, int y2, std::span<const std::uint8_t> buffer) {
  ForEachSavedRow(x1, y1, x2, y2, buffer.size(),
                  [&](std::uint16_t offset, std::size_t at, int width) {
                    MemoryToScreen(buffer.subspan(at), offset, width);
                  });
}

void WindowFatal(WindowFailure reason) {
  const std::string_view message = reason == WindowFailure::kTooManyWindows
                                       ? "Max_Windows exceeded."
                                       : "Insufficient memory to create WINDOW.";
  ShortString<255> line = "Fatal Error (Window No. ";
  line += IntegerText(static_cast<std::int32_t>(reason));
  line += ") ";
  line += message;
  ConsoleWrite(line.View());
  ConsoleNewLine();
  ConsoleWait(kFatalWaitMilliseconds);
  // Code 0 after the line has stayed on screen through the wait.
  ExitProgram(0);
}

}  // namespace taviron
