/*
 * Drives the text screen buffer directly. VideoStartup picks the buffer segment and whether each
 * access must wait for a retrace, and every primitive then reads that shared VideoState. With
 * waits on, each cell or byte is touched alone, with interrupts off, inside one retrace. Without
 * waits, cells move by block copies, and single-byte stores read a chunk, patch it and write it
 * back. Cursor and mode go through the video BIOS instead of the buffer.
 */
#include "screen/video.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "common/run_part.h"
#include "screen/coordinates.h"

namespace taviron {

namespace {

constexpr std::uint8_t kDisplayDisabled = 0x01;  // status port: any retrace
constexpr std::uint8_t kVerticalRetrace = 0x08;
constexpr std::uint16_t kRowsByte = 0x84;
constexpr std::uint32_t kChunkCells = 256;  // cells per block copy of a read-modify-write

// Interrupts off, then wait until the display is in a retrace: the caller
// makes its one access and switches interrupts on again.
void BeginGuardedAccess() {
  // Returns at once inside a vertical retrace. Inside a horizontal one, it waits for that retrace
  // to end and then for the next to begin, so the access falls at a retrace's start rather than
  // its tail.
  DisableInterrupts();
  for (;;) {
    const std::uint8_t status = ReadStatusPort();
    if ((status & kVerticalRetrace) != 0) return;
    if ((status & kDisplayDisabled) == 0) break;
  }
  while ((ReadStatusPort() & kDisplayDisabled) == 0) {
  }
}

std::uint16_t NextCellOffset(std::uint16_t offset, std::uint32_t index) {
  // Computed in 16 bits, so a run past the segment's end wraps to its start: offset FFFEh with
  // index 1 gives 0.
  return static_cast<std::uint16_t>(offset + 2 * index);
}

std::uint16_t MakeCell(std::uint8_t character, std::uint8_t attribute) {
  // Character in the low byte and attribute in the high one: 'A' (41h) with 1Fh gives 1F41h.
  return static_cast<std::uint16_t>(attribute << 8 | character);
}

// Writes count whole cells from offset, one retrace wait each; the value of
// cell i (cell_at(i)) is fetched before the wait.
template <typename CellValue>
void WriteCellsInRetrace(std::uint16_t offset, std::uint32_t count, CellValue cell_at) {
  for (std::uint32_t i = 0; i < count; ++i) {
    // Fetched before the guard so that interrupts stay off for the write alone.
    const std::uint16_t cell = cell_at(i);
    BeginGuardedAccess();
    WriteVideoCell(Video().VideoBufferSegment, NextCellOffset(offset, i), cell);
    EnableInterrupts();
  }
}

// Stores one byte (0: character, 1: attribute) of each of count cells from
// offset, byte_at(i) giving the value for cell i; the other byte stays.
template <typename ByteAt>
void StoreCellBytes(std::uint16_t offset, std::uint32_t count, unsigned which, ByteAt byte_at) {
  const std::uint16_t segment = Video().VideoBufferSegment;
  if (Video().RetraceWait) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t value = byte_at(i);
      BeginGuardedAccess();
      WriteVideoByte(segment, static_cast<std::uint16_t>(NextCellOffset(offset, i) + which), value);
      EnableInterrupts();
    }
    return;
  }
  // Each chunk of up to 256 cells is copied out, one byte of every cell is patched, and the chunk
  // is copied back. 600 cells take chunks of 256, 256 and 88.
  std::array<std::uint8_t, 2 * kChunkCells> cells;
  for (std::uint32_t done = 0; done < count; done += kChunkCells) {
    const std::uint32_t n = std::min(count - done, kChunkCells);
    const std::uint16_t at = NextCellOffset(offset, done);
    CopyFromVideo(segment, at, cells.data(), 2 * n);
    for (std::uint32_t i = 0; i < n; ++i) cells[2 * i + which] = byte_at(done + i);
    CopyToVideo(segment, at, cells.data(), 2 * n);
  }
}

std::uint32_t CellsThatFit(int count, std::size_t buffer_bytes) {
  // Count is read as unsigned 16-bit and capped at the whole cells the buffer holds: -1 becomes
  // 65535, and a 160-byte buffer cuts it to 80.
  return static_cast<std::uint32_t>(
      std::min<std::size_t>(static_cast<std::uint16_t>(count), buffer_bytes / 2));
}

}  // namespace

VideoState& Video() { return RunPart<VideoState>::Current(); }

void VideoStartup() {
  // Mode 7 leaves RetraceWait as it stands, false in a new state.
  if (QueryVideoMode() == 7) {
    Video().VideoBufferSegment = kMonoSegment;
    return;
  }
  Video().VideoBufferSegment = kColourSegment;
  Video().RetraceWait = !HasEgaOrBetter();
}

std::uint8_t QueryVideoMode() {
  Registers r{.ax = 0x0F00};
  VideoBios(r);
  return r.al();
}

bool HasEgaOrBetter() {
  // A probe answers when AL comes back as its function number; the last answers when CX no longer
  // holds the FFFFh put in.
  Registers state_size{.ax = 0x1C00, .cx = 0x0007};
  VideoBios(state_size);
  if (state_size.al() == 0x1C) return true;
  Registers addressing{.ax = 0x1200, .bx = 0x0032};
  VideoBios(addressing);
  if (addressing.al() == 0x12) return true;
  Registers ega_info{.ax = 0x1200, .bx = 0x0010, .cx = 0xFFFF};
  VideoBios(ega_info);
  return ega_info.cx != 0xFFFF;
}

std::uint8_t TextRowCount() {
  return static_cast<std::uint8_t>(ShownScreenRows(BiosDataByte(kRowsByte) + 1));
}

std::uint8_t ComposeAttribute(int foreground, int background) {
  // Background goes in the high nibble: foreground 14 on background 1 gives 1Eh. A foreground
  // above 15 overlaps the background bits.
  return LowByte(background << 4 | LowByte(foreground));
}

std::uint16_t CellOffset(int column, int row) {
  // A row is 160 bytes: column 3, row 2 gives 160 + 4 = 164. A column or row of 0 wraps to the
  // segment's top.
  return static_cast<std::uint16_t>((LowByte(row) - 1) * 160 + (LowByte(column) - 1) * 2);
}

void PutText(int column, int row, int attribute, const ShortString<255>& text) {
  const std::uint16_t offset = CellOffset(column, row);
  const std::uint8_t attr = LowByte(attribute);
  const std::uint16_t segment = Video().VideoBufferSegment;
  const auto count = static_cast<std::uint32_t>(text.size());
  if (Video().RetraceWait) {
    WriteCellsInRetrace(offset, count, [&](std::uint32_t i) { return MakeCell(text[i], attr); });
    return;
  }
  // Sized for the longest ShortString, so the whole text goes in one copy.
  std::array<std::uint8_t, 2 * 255> cells;
  for (std::uint32_t i = 0; i < count; ++i) {
    cells[2 * i] = text[i];
    cells[2 * i + 1] = attr;
  }
  CopyToVideo(segment, offset, cells.data(), 2 * count);
}

void PutChars(int column, int row, const ShortString<255>& text) {
  StoreCellBytes(CellOffset(column, row), static_cast<std::uint32_t>(text.size()), 0,
                 [&text](std::uint32_t i) { return text[i]; });
}

void PutAttributes(int column, int row, int attribute, int count) {
  const std::uint8_t attr = LowByte(attribute);
  StoreCellBytes(CellOffset(column, row), static_cast<std::uint16_t>(count), 1,
                 [attr](std::uint32_t) { return attr; });
}

void ScreenToMemory(std::uint16_t offset, std::span<std::uint8_t> destination, int count) {
  const std::uint32_t cells = CellsThatFit(count, destination.size());
  const std::uint16_t segment = Video().VideoBufferSegment;
  if (!Video().RetraceWait) {
    CopyFromVideo(segment, offset, destination.data(), 2 * cells);
    return;
  }
  // Character to the even byte and attribute to the odd one, the layout MemoryToScreen takes back.
  for (std::uint32_t i = 0; i < cells; ++i) {
    BeginGuardedAccess();
    const std::uint16_t cell = ReadVideoCell(segment, NextCellOffset(offset, i));
    EnableInterrupts();
    destination[2 * i] = LowByte(cell);
    destination[2 * i + 1] = LowByte(cell >> 8);
  }
}

void MemoryToScreen(std::span<const std::uint8_t> source, std::uint16_t offset, int count) {
  const std::uint32_t cells = CellsThatFit(count, source.size());
  if (!Video().RetraceWait) {
    CopyToVideo(Video().VideoBufferSegment, offset, source.data(), 2 * cells);
    return;
  }
  WriteCellsInRetrace(offset, cells,
                      [&](std::uint32_t i) { return MakeCell(source[2 * i], source[2 * i + 1]); });
}

CursorState ReadCursor() {
  Registers page{.ax = 0x0F00};
  VideoBios(page);
  // Function 0Fh leaves the active page in BH. Function 03h then gives that page's 0-based row in
  // DH, column in DL, and scan lines in CH and CL.
  Registers cursor{.ax = 0x0300, .bx = static_cast<std::uint16_t>(page.bx & 0xFF00)};
  VideoBios(cursor);
  // DX 0400h gives column 1, row 5.
  return CursorState{.column = LowByte((cursor.dx & 0xFF) + 1),
                     .row = LowByte((cursor.dx >> 8) + 1),
                     .top = LowByte((cursor.cx >> 8) & 0x0F),
                     .bottom = LowByte(cursor.cx & 0x0F)};
}

void PlaceCursor(int column, int row) {
  Registers page{.ax = 0x0F00};
  VideoBios(page);
  Registers place{.ax = 0x0200,
                  .bx = static_cast<std::uint16_t>(page.bx & 0xFF00),
                  .dx = static_cast<std::uint16_t>(LowByte(row - 1) << 8 | LowByte(column - 1))};
  VideoBios(place);
}

void ShapeCursor(int top, int bottom) {
  Registers shape{.ax = 0x0100,
                  .cx = static_cast<std::uint16_t>(LowByte(top) << 8 | LowByte(bottom))};
  VideoBios(shape);
}

void ShowCursor() {
  if (Video().VideoBufferSegment == kMonoSegment) {
    ShapeCursor(12, 13);
  } else {
    ShapeCursor(6, 7);
  }
}

void HideCursor() { ShapeCursor(14, 0); }

}  // namespace taviron
