/*
 * Runs the virtual PC of the run in progress, reached through Pc(), over one buffer that stands
 * for memory from B000:0000 to B800:FFFF. The byte and cell accessors log each access against the
 * retrace and interrupt state. The block fills and copies skip that log. ReadStatusPort advances a
 * counted beam that sets in_retrace for the next access. Writes, key pushes, breaks and mouse
 * changes reset idle_polls, so the next empty key poll does not block. StartMachine comes first,
 * since the config and host it stores feed most other calls.
 */
#include "pc/machine.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "common/run_part.h"
#include "native/native_memory.h"

namespace taviron {
namespace {

// Subtracting this makes index 0 stand for B000:0000, so B800h offsets land at 8000h and above.
constexpr std::uint32_t kVideoBase = 0xB0000;

std::uint32_t VideoIndex(std::uint16_t segment, std::uint16_t offset) {
  // Any segment other than B000h maps to B800h. B800:0010 gives B8000h + 10h - B0000h = 8010h, and
  // B800:FFFF gives 17FFFh, the last byte of the buffer.
  const std::uint32_t base = segment == kMonoSegment ? 0xB0000u : 0xB8000u;
  return base + offset - kVideoBase;
}

// The cell at segment:offset, character then attribute.
std::uint16_t CellAt(const Machine& machine, std::uint16_t segment, std::uint16_t offset) {
  // The second byte's offset wraps at 16 bits, so a cell at FFFFh takes its attribute from offset
  // 0 of the same segment.
  const auto& memory = machine.video_memory;
  return static_cast<std::uint16_t>(
      memory[VideoIndex(segment, offset)] |
      memory[VideoIndex(segment, static_cast<std::uint16_t>(offset + 1))] << 8);
}

// Only these adapters answer the EGA BIOS probes and the 8x8 font call.
bool AdapterHasEgaBios() {
  return Pc().config.adapter == Adapter::kEga || Pc().config.adapter == Adapter::kVga;
}

// Output between two key polls means the program is working, not spinning for
// input, so the next empty poll must not block.
void NoteOutput() { Pc().idle_polls = 0; }

void LogBufferAccess() {
  Machine& pc = Pc();
  ++pc.video_log.buffer_accesses;
  // in_retrace is set only by the last status read, so an access counts as inside retrace only if
  // a status read reporting retrace came just before it.
  if (!pc.in_retrace) ++pc.video_log.accesses_outside_retrace;
  if (pc.interrupts_enabled) ++pc.video_log.accesses_with_interrupts_on;
  pc.in_retrace = false;  // one retrace window serves one access
}

// Mode 7 is shown from B000h; every other mode is shown from B800h.
std::uint16_t SegmentShown(const Machine& machine) {
  return machine.video_mode == 7 ? kMonoSegment : kColourSegment;
}

std::uint8_t DefaultCursorTop(std::uint8_t mode) { return mode == 7 ? 12 : 6; }

// The mode's registers as the BIOS sets them, and the screen cleared to blank.
void SetVideoMode(std::uint8_t mode, std::uint16_t blank, Machine& pc) {
  pc.video_mode = mode;
  // A mode set always returns to 25 rows, dropping a small font loaded before it.
  pc.bios_rows_minus_one = 24;
  pc.cursor_column = 0;
  pc.cursor_row = 0;
  pc.cursor_top = DefaultCursorTop(mode);
  pc.cursor_bottom = static_cast<std::uint8_t>(pc.cursor_top + 1);
  pc.view_focus.reset();
  // video_mode is stored first because DisplayedSegment reads it to pick the segment to clear.
  FillVideoCells(DisplayedSegment(), 0, blank, kScreenColumns * kMostScreenRows);
}

// Function 11h subfunction 12h: the 8x8 font, 43 rows on an EGA, 50 on a VGA.
void LoadSmallFont(Machine& pc) {
  // The byte holds rows less one: 49 for 50 rows, 42 for 43. Other adapters keep 24.
  if (pc.config.adapter == Adapter::kVga) pc.bios_rows_minus_one = 49;
  if (pc.config.adapter == Adapter::kEga) pc.bios_rows_minus_one = 42;
}

void AlternateSelect(Registers& r, Machine& pc) {
  // Only BL selects the subfunction.
  const std::uint8_t bl = static_cast<std::uint8_t>(r.bx);
  // AL is set to 12h with AH kept, the VGA's answer to subfunction 32h.
  if (bl == 0x32 && pc.config.adapter == Adapter::kVga) r.ax = (r.ax & 0xFF00) | 0x12;
  if (bl == 0x10 && AdapterHasEgaBios()) {
    r.bx = 0x0003;  // colour display, 256 KiB
    r.cx = 0x0009;  // switch settings
  }
}

}  // namespace

// A failed allocation throws rather than leaving bytes_ empty.
VideoMemory::VideoMemory() : bytes_(AllocateZeroed(kSize)) {
  if (!bytes_) throw std::bad_alloc();
}

// Delegating allocates a fresh buffer before copying all kSize bytes, so a copy shares no memory
// with its source.
VideoMemory::VideoMemory(const VideoMemory& other) : VideoMemory() {
  std::memcpy(bytes_.get(), other.bytes_.get(), kSize);
}

VideoMemory& VideoMemory::operator=(const VideoMemory& other) {
  // Copy assignment reuses the existing buffer instead of allocating.
  if (this != &other) std::memcpy(bytes_.get(), other.bytes_.get(), kSize);
  return *this;
}

void VideoMemory::Free::operator()(std::uint8_t* bytes) const { FreeZeroed(bytes, kSize); }

Machine& Pc() { return RunPart<Machine>::Current(); }

void StartMachine(Host& host, MachineConfig config) {
  Machine& pc = Pc();
  pc.config = std::move(config);
  pc.host = &host;
  // kept refers to the config now stored in pc; the parameter is empty after the move.
  const MachineConfig& kept = pc.config;
  // The configured attribute goes in the high byte with a space in the low byte: attribute 1Fh
  // gives 1F20h.
  SetVideoMode(kept.video_mode, static_cast<std::uint16_t>(kept.start_attribute << 8 | ' '), pc);
  // Any other row count asks for the 8x8 font, which a CGA or MDA ignores, leaving 25 rows.
  if (ShownScreenRows(kept.rows) != 25) LoadSmallFont(pc);
  // The config's cursor is 1-based: clamping to 1..80 and subtracting 1 turns 0 into column 0 and
  // 200 into column 79.
  pc.cursor_column = static_cast<std::uint8_t>(std::clamp<int>(kept.cursor_column, 1, 80) - 1);
  pc.cursor_row = static_cast<std::uint8_t>(
      std::clamp<int>(kept.cursor_row, 1, pc.bios_rows_minus_one + 1) - 1);
  // This is the middle of 640 by 200 pixels, 80 by 25 cells of 8.
  pc.mouse_x = 320;
  pc.mouse_y = 100;
}

std::uint8_t ReadVideoByte(std::uint16_t segment, std::uint16_t offset) {
  LogBufferAccess();
  return Pc().video_memory[VideoIndex(segment, offset)];
}

void WriteVideoByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  LogBufferAccess();
  // Reads never reset idle_polls; only writes count as output.
  NoteOutput();
  Pc().video_memory[VideoIndex(segment, offset)] = value;
}

std::uint16_t ReadVideoCell(std::uint16_t segment, std::uint16_t offset) {
  LogBufferAccess();
  return CellAt(Pc(), segment, offset);
}

void WriteVideoCell(std::uint16_t segment, std::uint16_t offset, std::uint16_t cell) {
  LogBufferAccess();
  NoteOutput();
  auto& memory = Pc().video_memory;
  memory[VideoIndex(segment, offset)] = static_cast<std::uint8_t>(cell);
  memory[VideoIndex(segment, static_cast<std::uint16_t>(offset + 1))] =
      static_cast<std::uint8_t>(cell >> 8);
}

void FillVideoCells(std::uint16_t segment, std::uint16_t offset, std::uint16_t cell,
                    std::uint32_t count) {
  NoteOutput();
  std::uint8_t* const segment_start = &Pc().video_memory[VideoIndex(segment, 0)];
  const auto low = static_cast<std::uint8_t>(cell);
  const auto high = static_cast<std::uint8_t>(cell >> 8);
  // Up to (10000h - offset) / 2 cells fit before the segment ends. From offset FFF0h that is 8, so
  // 8 cells take this loop and 9 take the wrapping one.
  if (count <= (0x10000u - offset) / 2) {  // one run of bytes, which the compiler vectorises
    std::uint8_t* const first = segment_start + offset;
    for (std::size_t i = 0; i < count; ++i) {
      first[2 * i] = low;
      first[2 * i + 1] = high;
    }
    return;
  }
  // Offsets wrap within the segment, as on the PC.
  for (std::uint32_t i = 0; i < count; ++i) {
    // Both at and at + 1 wrap at 16 bits, so a cell at FFFFh puts its attribute at offset 0.
    const auto at = static_cast<std::uint16_t>(offset + 2 * i);
    segment_start[at] = low;
    segment_start[static_cast<std::uint16_t>(at + 1)] = high;
  }
}

void CopyToVideo(std::uint16_t segment, std::uint16_t offset, const std::uint8_t* source,
                 std::uint32_t bytes) {
  NoteOutput();
  auto& memory = Pc().video_memory;
  // The bytes up to the segment end go in one memcpy, and the rest restart at offset 0: 20 bytes
  // at FFF8h copy 8, then 12 from 0000h.
  const std::uint32_t first = std::min<std::uint32_t>(bytes, 0x10000u - offset);
  std::memcpy(&memory[VideoIndex(segment, offset)], source, first);
  for (std::uint32_t i = first; i < bytes; ++i) {
    memory[VideoIndex(segment, static_cast<std::uint16_t>(offset + i))] = source[i];
  }
}

void CopyFromVideo(std::uint16_t segment, std::uint16_t offset, std::uint8_t* destination,
                   std::uint32_t bytes) {
  const auto& memory = Pc().video_memory;
  const std::uint32_t first = std::min<std::uint32_t>(bytes, 0x10000u - offset);
  // The same split as CopyToVideo, reading instead of writing and without resetting idle_polls.
  std::memcpy(destination, &memory[VideoIndex(segment, offset)], first);
  for (std::uint32_t i = first; i < bytes; ++i) {
    destination[i] = memory[VideoIndex(segment, static_cast<std::uint16_t>(offset + i))];
  }
}

std::uint16_t DisplayedSegment() { return SegmentShown(Pc()); }

std::uint16_t DisplayedCell(const Machine& machine, int column, int row) {
  const auto offset = static_cast<std::uint16_t>((row * kScreenColumns + column) * 2);
  return CellAt(machine, SegmentShown(machine), offset);
}

void CopyDisplayedCells(const Machine& machine, std::span<std::uint16_t> cells) {
  // Reads bypass LogBufferAccess, so copying the screen for the host leaves the program's access
  // counts untouched.
  const std::uint8_t* bytes = &machine.video_memory[VideoIndex(SegmentShown(machine), 0)];
  for (std::uint16_t& cell : cells) {
    cell = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    bytes += 2;
  }
  // ReplaceLoneHalves gets one row at a time; the last row is shorter when cells.size() is not a
  // multiple of kScreenColumns.
  for (std::size_t row = 0; row < cells.size(); row += kScreenColumns) {
    ReplaceLoneHalves(machine.font.table, cells.subspan(row).first(std::min<std::size_t>(
                                              kScreenColumns, cells.size() - row)));
  }
}

const FontTable& DisplayedFont(const Machine& machine) { return machine.font.table; }

// The beam: each scan line takes four reads, the last of them in horizontal
// retrace; the last 2 of every 32 lines are vertical retrace.
std::uint8_t ReadStatusPort() {
  Machine& pc = Pc();
  ++pc.video_log.status_reads;
  // On an MDA the beam counter stays put and in_retrace keeps its value.
  if (pc.config.adapter == Adapter::kMda) return 0xFF;
  const std::uint32_t read = pc.status_reads++;
  const std::uint32_t line = read / 4;
  const bool vertical = line % 32 >= 30;
  const bool horizontal = read % 4 == 3;
  pc.in_retrace = vertical || horizontal;
  return static_cast<std::uint8_t>((pc.in_retrace ? 0x01 : 0) | (vertical ? 0x08 : 0));
}

void DisableInterrupts() { Pc().interrupts_enabled = false; }
void EnableInterrupts() { Pc().interrupts_enabled = true; }

void VideoBios(Registers& r) {
  Machine& pc = Pc();
  switch (r.ah()) {
    case 0x00:
      // Bit 7 of AL is dropped, so the screen is always cleared to 0720h, a space in attribute
      // 07h.
      SetVideoMode(static_cast<std::uint8_t>(r.al() & 0x7F), 0x0720, pc);
      break;
    case 0x01:
      pc.cursor_top = static_cast<std::uint8_t>(r.cx >> 8);
      pc.cursor_bottom = static_cast<std::uint8_t>(r.cx);
      break;
    case 0x02:
      pc.cursor_row = static_cast<std::uint8_t>(r.dx >> 8);
      pc.cursor_column = static_cast<std::uint8_t>(r.dx);
      break;
    case 0x03:
      r.cx = static_cast<std::uint16_t>(pc.cursor_top << 8 | pc.cursor_bottom);
      r.dx = static_cast<std::uint16_t>(pc.cursor_row << 8 | pc.cursor_column);
      break;
    case 0x0F:
      // AH gives 80 columns and AL the mode; BH, the active page, becomes 0.
      r.ax = static_cast<std::uint16_t>(80 << 8 | pc.video_mode);
      r.bx &= 0x00FF;  // page 0
      break;
    case 0x11:
      // Other font loads, and any font call on an adapter without an EGA BIOS, change nothing.
      if (r.al() == 0x12 && AdapterHasEgaBios()) LoadSmallFont(pc);
      break;
    case 0x12:
      AlternateSelect(r, pc);
      break;
    case 0x1C:
      // AL is set to 1Ch with AH kept, the VGA's answer to function 1Ch.
      if (pc.config.adapter == Adapter::kVga) r.ax = (r.ax & 0xFF00) | 0x1C;
      break;
    default:
      break;
  }
}

std::uint8_t BiosDataByte(std::uint16_t offset) {
  // Other offsets of the data area read as 0.
  if (offset == 0x84) return Pc().bios_rows_minus_one;
  if (offset == 0x49) return Pc().video_mode;
  return 0;
}

void SetViewFocus(const ViewFocus& focus) { Pc().view_focus = focus; }

void ClearViewFocus() { Pc().view_focus.reset(); }

void PushKey(Machine& machine, KeyStroke key) {
  machine.keyboard.push_back(key);
  machine.idle_polls = 0;
}

void SignalBreak(Machine& machine) {
  machine.break_pending = true;
  machine.idle_polls = 0;
}

std::uint16_t MouseVectorWord() { return Pc().config.mouse_vector_set ? 0x1234 : 0; }

void MouseDriver(Registers& r) {
  Machine& pc = Pc();
  switch (r.ax) {
    case 0x0000:
      // BX reports two buttons. The pointer is recentred for the current rows: 25 rows give y 100,
      // 50 rows give 200.
      r.ax = pc.config.mouse_driver_answers ? 0xFFFF : 0;
      r.bx = 2;
      pc.mouse_x = 320;
      pc.mouse_y = (pc.bios_rows_minus_one + 1) * 4;
      break;
    case 0x0003:
      r.bx = pc.mouse_buttons;
      r.cx = static_cast<std::uint16_t>(pc.mouse_x);
      r.dx = static_cast<std::uint16_t>(pc.mouse_y);
      break;
    case 0x0004:
      // The new position is stored raw; the zero move that follows clamps it, so 700,-5 becomes
      // 639,0.
      pc.mouse_x = static_cast<std::int16_t>(r.cx);
      pc.mouse_y = static_cast<std::int16_t>(r.dx);
      MoveMouse(pc, 0, 0);
      break;
    default:
      break;
  }
}

void MoveMouse(Machine& machine, std::int32_t dx_pixels, std::int32_t dy_pixels) {
  // The height is rows times 8 pixels: 200 for 25 rows, 400 for 50.
  const std::int32_t height = (machine.bios_rows_minus_one + 1) * 8;
  machine.mouse_x = std::clamp(machine.mouse_x + dx_pixels, 0, 639);
  machine.mouse_y = std::clamp(machine.mouse_y + dy_pixels, 0, height - 1);
  machine.idle_polls = 0;
}

void PointMouseAt(Machine& machine, int column, int row) {
  // Moving from 0,0 reuses MoveMouse's clamp: column 10, row 3 gives 80,24.
  machine.mouse_x = 0;
  machine.mouse_y = 0;
  MoveMouse(machine, column * 8, row * 8);
}

bool MousePointsAtCells() { return Pc().config.mouse_points_at_cells; }

void SetMouseButtons(Machine& machine, std::uint8_t buttons) {
  // Only the left and right bits are kept.
  machine.mouse_buttons = buttons & 3;
  machine.idle_polls = 0;
}

bool KeysWaiting(const Machine& machine) { return !machine.keyboard.empty(); }

bool BreakPending(const Machine& machine) { return machine.break_pending; }

std::uint8_t MouseButtons(const Machine& machine) { return machine.mouse_buttons; }

bool WaitingForInput(const Machine& machine) { return machine.waiting_for_input; }

int ScreenRowsOf(const Machine& machine) {
  return ShownScreenRows(machine.bios_rows_minus_one + 1);
}

PcCursor DisplayedCursor(const Machine& machine) {
  return {.column = machine.cursor_column,
          .row = machine.cursor_row,
          .top = machine.cursor_top,
          .bottom = machine.cursor_bottom,
          .cell_lines = machine.video_mode == 7 ? 14 : 8};
}

const std::optional<ViewFocus>& ViewFocusOf(const Machine& machine) { return machine.view_focus; }

std::shared_ptr<const Machine> KeepMachine(const Machine& machine) {
  // Copies the whole Machine, video memory into a new buffer, so the snapshot stays fixed while
  // the run goes on.
  return std::make_shared<const Machine>(machine);
}

std::uint64_t MachineNow() { return Pc().host->Now(); }

}  // namespace taviron
