// The Windows console's key and mouse input records as the PC keyboard and
// mouse driver report them. The records are mirrored as plain structs so that
// the translation is the same, and tested the same, on every build.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/pc_keys.h"
#include "seam/screen_placement.h"

namespace taviron {

// The fields of a Windows console KEY_EVENT_RECORD.
struct Win32KeyRecord {
  bool key_down = true;
  std::uint16_t repeat_count = 1;
  std::uint16_t virtual_key = 0;
  std::uint16_t scan_code = 0;
  char16_t character = 0;
  std::uint32_t control_keys = 0;  // the console's *_PRESSED flags
};

// The fields of a Windows console MOUSE_EVENT_RECORD.
struct Win32MouseRecord {
  int column = 0;  // cell of the console window (0-based)
  int row = 0;
  std::uint32_t buttons = 0;  // bit 0 left, bit 1 right; high word: wheel delta
  std::uint32_t flags = 0;    // moved, double click, wheeled
};

// Control-key flags of the console records.
constexpr std::uint32_t kRightAltFlag = 0x0001;
constexpr std::uint32_t kLeftAltFlag = 0x0002;
constexpr std::uint32_t kRightCtrlFlag = 0x0004;
constexpr std::uint32_t kLeftCtrlFlag = 0x0008;
constexpr std::uint32_t kShiftFlag = 0x0010;
constexpr std::uint32_t kMouseWheeledFlag = 0x0004;

// What one key record asks of the machine: nothing, a key typed count times
// (auto-repeat), or Ctrl-Break (Ctrl-C and Ctrl-Break both).
struct PcKeyInput {
  enum class Kind : std::uint8_t { kNone, kKey, kBreak } kind = Kind::kNone;
  KeyStroke key{};
  int count = 0;
};

PcKeyInput TranslateKeyRecord(const Win32KeyRecord& record);

// What one mouse record asks of the machine: the pointer on the 0-based cell
// of the PC screen that the placement shows under the mouse (none where the
// window shows no part of the screen), the buttons now held, or a wheel turn,
// delivered as Up or Down without moving the pointer.
struct PcMouseInput {
  std::optional<ScreenCell> cell;
  std::uint8_t buttons = 0;
  std::optional<KeyStroke> wheel_key;
};

PcMouseInput TranslateMouseRecord(const Win32MouseRecord& record, const ScreenPlacement& place);

}  // namespace taviron
