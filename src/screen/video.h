// Video access: where the text screen buffer lies, whether each access must
// wait for a display retrace, and the primitives every drawing operation rests
// on. The buffer is always laid out as 80 columns of two-byte cells (character,
// then attribute). Coordinates and colours are passed as int; only their low
// byte counts (the low 16 bits for counts). No primitive clips: a run that
// passes column 80 goes on at column 1 of the next row, and every offset stays
// inside the adapter's 64 KiB segment, so no argument can write outside it.
#pragma once

#include <cstdint>
#include <span>

#include "common/short_string.h"
#include "pc/machine.h"

namespace taviron {

// Written only by VideoStartup, read by every primitive.
struct VideoState {
  std::uint16_t VideoBufferSegment = kColourSegment;  // B000h for mode 7, else B800h
  bool RetraceWait = false;  // each access waits for a retrace (CGA without EGA/VGA BIOS)
};

VideoState& Video();

// Detects the adapter: mode 7 gives B000h without waits; every other mode
// B800h, with waits unless the adapter has an EGA or VGA BIOS.
void VideoStartup();
// The current video mode (video BIOS function 0Fh).
std::uint8_t QueryVideoMode();
// True at the first of three video BIOS probes that answers: 1Ch/00h, 12h
// BL=32h, 12h BL=10h.
bool HasEgaOrBetter();
// 43 or 50 when the BIOS rows byte says so, else 25. Read on every call.
std::uint8_t TextRowCount();
// (background << 4) | foreground, low 8 bits.
std::uint8_t ComposeAttribute(int foreground, int background);
// Byte offset of the cell at (column, row), 1-based, computed in 16 bits.
std::uint16_t CellOffset(int column, int row);

// Writes the text's characters with the attribute into consecutive cells.
void PutText(int column, int row, int attribute, const ShortString<255>& text);
// Writes only the characters of consecutive cells; their attributes stay.
void PutChars(int column, int row, const ShortString<255>& text);
// Sets the attribute of count (16-bit) consecutive cells; the characters stay.
void PutAttributes(int column, int row, int attribute, int count);
// Copy count (16-bit) cells between the screen, from the cell at offset, and
// memory. The copy stops where the memory buffer ends.
void ScreenToMemory(std::uint16_t offset, std::span<std::uint8_t> destination, int count);
void MemoryToScreen(std::span<const std::uint8_t> source, std::uint16_t offset, int count);

// The cursor of the active display page, 1-based; scan lines keep only their
// low 4 bits, so a cursor hidden through bit 5 reads back visible.
struct CursorState {
  std::uint8_t column = 1;
  std::uint8_t row = 1;
  std::uint8_t top = 6;
  std::uint8_t bottom = 7;
};
CursorState ReadCursor();
// Puts the cursor at (column, row), 1-based, on the active page.
void PlaceCursor(int column, int row);
void ShapeCursor(int top, int bottom);
// Shape 12,13 on the monochrome buffer, else 6,7.
void ShowCursor();
// Shape 14,0.
void HideCursor();

}  // namespace taviron
