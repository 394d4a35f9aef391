// The virtual PC: the small part of an IBM PC under MS-DOS that the program
// uses. Video memory at B000h/B800h, the BIOS video mode and rows byte, the
// cursor, interrupt 10h, the CGA status port and the interrupt flag, the BIOS
// keyboard buffer, the interrupt 33h mouse driver, a millisecond clock and a
// heap budget. Everything above the PC reaches the hardware only here; a host
// reaches the machine only through its host side (seam/host_side.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/pc_font.h"
#include "pc/pc_keys.h"
#include "seam/host.h"
#include "seam/host_side.h"
#include "seam/machine_config.h"
#include "seam/screen_shape.h"

namespace taviron {

// Register image for software interrupts.
struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  std::uint8_t al() const { return static_cast<std::uint8_t>(ax); }
  std::uint8_t ah() const { return static_cast<std::uint8_t>(ax >> 8); }
};

// Counters the tests read to check how the program used the video hardware.
struct VideoAccessLog {
  std::uint64_t buffer_accesses = 0;
  std::uint64_t accesses_outside_retrace = 0;  // made while the beam drew the screen
  std::uint64_t accesses_with_interrupts_on = 0;
  std::uint64_t status_reads = 0;
};

constexpr std::uint16_t kMonoSegment = 0xB000;
constexpr std::uint16_t kColourSegment = 0xB800;
// Video memory from B000:0000 to B800:FFFF, so that every 16-bit offset of
// either segment lands inside it. Zero from the start, in pages the system
// hands out on first use (AllocateZeroed), so the part the program never
// draws on costs neither time nor memory.
class VideoMemory {
 public:
  static constexpr std::size_t kSize = 0x18000;

  VideoMemory();
  VideoMemory(const VideoMemory& other);
  VideoMemory& operator=(const VideoMemory& other);
  VideoMemory(VideoMemory&&) noexcept = default;
  VideoMemory& operator=(VideoMemory&&) noexcept = default;
  ~VideoMemory() = default;
  std::uint8_t& operator[](std::size_t index) { return bytes_.get()[index]; }
  const std::uint8_t& operator[](std::size_t index) const { return bytes_.get()[index]; }
  std::uint8_t* begin() { return bytes_.get(); }
  std::uint8_t* end() { return bytes_.get() + kSize; }
  const std::uint8_t* begin() const { return bytes_.get(); }
  const std::uint8_t* end() const { return bytes_.get() + kSize; }

 private:
  struct Free {
    void operator()(std::uint8_t* bytes) const;
  };
  std::unique_ptr<std::uint8_t, Free> bytes_;
};

struct Machine {
  MachineConfig config;
  Host* host = nullptr;

  VideoMemory video_memory;
  std::uint8_t video_mode = 3;
  std::uint8_t bios_rows_minus_one = 24;  // BIOS data byte 0040:0084
  std::uint8_t cursor_column = 0;         // 0-based, as the BIOS keeps them
  std::uint8_t cursor_row = 0;
  std::uint8_t cursor_top = 6;  // scan lines as last set (bit 5 of top hides)
  std::uint8_t cursor_bottom = 7;
  std::optional<ViewFocus> view_focus;  // as the program last asked; none after a mode set
  PcFont font;                          // the character generator as the run loaded it

  bool interrupts_enabled = true;
  std::uint32_t status_reads = 0;  // drives the emulated retrace timing
  bool in_retrace = false;         // as the last status read reported
  VideoAccessLog video_log;

  std::deque<KeyStroke> keyboard;
  bool break_pending = false;
  std::uint32_t idle_polls = 0;  // empty key polls in a row with no output between them
  // The host wait under way is a key poll's, with or without a deadline: the
  // program waits for input, not only for time to pass.
  bool waiting_for_input = false;

  std::int32_t mouse_x = 0;  // virtual pixels, 8 per cell
  std::int32_t mouse_y = 0;
  std::uint8_t mouse_buttons = 0;  // bit 0 left, bit 1 right

  std::uint32_t heap_used = 0;
  std::uint32_t bells = 0;  // bells the text console sounded
};

// The machine of the run in progress. StartMachine sets the run's new machine
// up from a config, as the BIOS leaves a PC when DOS starts a program. The
// config is taken by value: a caller that is done with it moves it in.
Machine& Pc();
void StartMachine(Host& host, MachineConfig config);

// --- Video hardware -----------------------------------------------------
// Byte of video memory at segment:offset; segments other than B000h/B800h
// are treated as B800h.
std::uint8_t ReadVideoByte(std::uint16_t segment, std::uint16_t offset);
void WriteVideoByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
// Cell-wide accesses (character then attribute) counted as one access each.
std::uint16_t ReadVideoCell(std::uint16_t segment, std::uint16_t offset);
void WriteVideoCell(std::uint16_t segment, std::uint16_t offset, std::uint16_t cell);
// Block store and copy without retrace handling; offsets wrap within the segment.
void FillVideoCells(std::uint16_t segment, std::uint16_t offset, std::uint16_t cell,
                    std::uint32_t count);
void CopyToVideo(std::uint16_t segment, std::uint16_t offset, const std::uint8_t* source,
                 std::uint32_t bytes);
void CopyFromVideo(std::uint16_t segment, std::uint16_t offset, std::uint8_t* destination,
                   std::uint32_t bytes);
// The segment the adapter displays in the current mode.
std::uint16_t DisplayedSegment();

// CGA status port 3DAh: bit 0 display disabled (any retrace), bit 3 vertical
// retrace. The beam advances with every read. Reads on an EGA/VGA answer the
// same way; an MDA has no such port and answers FFh.
std::uint8_t ReadStatusPort();
void DisableInterrupts();
void EnableInterrupts();

// Video BIOS, interrupt 10h: functions 00h (set mode), 01h, 02h, 03h, 0Fh,
// 11h/12h (8x8 font), 12h (probes), 1Ch (probe), answered as the adapter would.
void VideoBios(Registers& registers);
// BIOS data area byte at 0040:offset (0x84: rows minus one; 0x49: mode).
std::uint8_t BiosDataByte(std::uint16_t offset);

// The cells a window smaller than the screen keeps in view from now on, or
// none (the host places the screen as it does for any other output).
void SetViewFocus(const ViewFocus& focus);
void ClearViewFocus();

// --- Mouse driver, interrupt 33h --------------------------------------------
// The offset word of the interrupt 33h vector at 0000:00CC.
std::uint16_t MouseVectorWord();
// Functions 0000h, 0003h and 0004h.
void MouseDriver(Registers& registers);
// True when the host puts the pointer where the user points.
bool MousePointsAtCells();

// --- Clock ------------------------------------------------------------------
std::uint64_t MachineNow();

}  // namespace taviron
