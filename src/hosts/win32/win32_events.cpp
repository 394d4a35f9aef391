#include "hosts/win32/win32_events.h"

#include <algorithm>
#include <array>

#include "pc/pc_keys.h"

namespace taviron {
namespace {

// Windows virtual-key codes.
constexpr std::uint16_t kVkCancel = 0x03;  // Ctrl-Break
constexpr std::uint16_t kVkBack = 0x08;
constexpr std::uint16_t kVkTab = 0x09;
constexpr std::uint16_t kVkReturn = 0x0D;
constexpr std::uint16_t kVkAlt = 0x12;
constexpr std::uint16_t kVkEscape = 0x1B;
constexpr std::uint16_t kVkF1 = 0x70;

constexpr int kMaxRepeat = 15;  // what the BIOS keyboard buffer holds

// An extended key: its scan code plain, with Shift and with Ctrl.
struct ExtendedKeyCodes {
  std::uint16_t virtual_key;
  std::uint8_t plain, shifted, with_ctrl;
};

constexpr std::array<ExtendedKeyCodes, 22> kExtendedKeys = {{
    {0x70, 0x3B, 0x54, 0x5E}, {0x71, 0x3C, 0x55, 0x5F}, {0x72, 0x3D, 0x56, 0x60},
    {0x73, 0x3E, 0x57, 0x61}, {0x74, 0x3F, 0x58, 0x62}, {0x75, 0x40, 0x59, 0x63},
    {0x76, 0x41, 0x5A, 0x64}, {0x77, 0x42, 0x5B, 0x65}, {0x78, 0x43, 0x5C, 0x66},
    {0x79, 0x44, 0x5D, 0x67}, {0x7A, 0x85, 0x87, 0x89}, {0x7B, 0x86, 0x88, 0x8A},
    {0x24, 0x47, 0x47, 0x77},  // Home
    {0x26, 0x48, 0x48, 0x8D},  // Up
    {0x21, 0x49, 0x49, 0x84},  // Page Up
    {0x25, 0x4B, 0x4B, 0x73},  // Left
    {0x27, 0x4D, 0x4D, 0x74},  // Right
    {0x23, 0x4F, 0x4F, 0x75},  // End
    {0x28, 0x50, 0x50, 0x91},  // Down
    {0x22, 0x51, 0x51, 0x76},  // Page Down
    {0x2D, 0x52, 0x52, 0x92},  // Insert
    {0x2E, 0x53, 0x53, 0x93},  // Delete
}};

// Keys the console reports by virtual key alone (some consoles send Esc with
// no character, and Enter with Ctrl as a line feed).
constexpr std::array<std::pair<std::uint16_t, std::uint8_t>, 3> kControlCharacterKeys = {
    {{kVkEscape, 27}, {kVkReturn, 13}, {kVkBack, 8}}};

bool Held(const Win32KeyRecord& record, std::uint32_t flags) {
  return (record.control_keys & flags) != 0;
}

bool AltHeld(const Win32KeyRecord& record) { return Held(record, kLeftAltFlag | kRightAltFlag); }

bool CtrlHeld(const Win32KeyRecord& record) { return Held(record, kLeftCtrlFlag | kRightCtrlFlag); }

PcKeyInput Key(KeyStroke key, const Win32KeyRecord& record) {
  const int count = std::clamp<int>(record.repeat_count, 1, kMaxRepeat);
  return {PcKeyInput::Kind::kKey, key, count};
}

bool IsCtrlBreak(const Win32KeyRecord& record) {
  if (record.virtual_key == kVkCancel || record.character == 3) return true;
  return record.virtual_key == 'C' && CtrlHeld(record) && !AltHeld(record);
}

// Alt with a letter, a digit or a function key, as the BIOS codes them. Alt
// with Ctrl is AltGr, which types characters instead.
std::optional<KeyStroke> AltKey(const Win32KeyRecord& record) {
  if (!AltHeld(record) || CtrlHeld(record)) return std::nullopt;
  const std::uint16_t vk = record.virtual_key;
  if (vk >= 'A' && vk <= 'Z') return AltLetterKey(static_cast<char>(vk));
  if (vk >= '1' && vk <= '9') return ExtendedKey(static_cast<std::uint8_t>(0x78 + vk - '1'));
  if (vk == '0') return ExtendedKey(0x81);
  if (vk >= kVkF1 && vk < kVkF1 + 10) {
    return ExtendedKey(static_cast<std::uint8_t>(0x68 + vk - kVkF1));
  }
  if (vk == kVkF1 + 10 || vk == kVkF1 + 11) {
    return ExtendedKey(static_cast<std::uint8_t>(0x8B + vk - kVkF1 - 10));
  }
  return std::nullopt;
}

std::optional<KeyStroke> NamedKey(const Win32KeyRecord& record) {
  for (const ExtendedKeyCodes& codes : kExtendedKeys) {
    if (codes.virtual_key != record.virtual_key) continue;
    if (CtrlHeld(record)) return ExtendedKey(codes.with_ctrl);
    return ExtendedKey(Held(record, kShiftFlag) ? codes.shifted : codes.plain);
  }
  if (record.virtual_key == kVkTab && Held(record, kShiftFlag)) return ExtendedKey(kScanShiftTab);
  for (const auto& [virtual_key, character] : kControlCharacterKeys) {
    if (virtual_key == record.virtual_key) return CharacterKey(character);
  }
  return std::nullopt;
}

// Only ASCII characters are keys: the code page 437 byte of any other would
// read as a mouse action or an extended key.
std::optional<KeyStroke> CharacterOf(const Win32KeyRecord& record) {
  if (record.character == 0 || record.character >= 0x80) return std::nullopt;
  return CharacterKey(static_cast<std::uint8_t>(record.character));
}

}  // namespace

PcKeyInput TranslateKeyRecord(const Win32KeyRecord& record) {
  // A character typed as Alt and keypad digits arrives with the release of Alt.
  if (!record.key_down) {
    if (record.virtual_key != kVkAlt) return {};
    const std::optional<KeyStroke> typed = CharacterOf(record);
    return typed ? Key(*typed, record) : PcKeyInput{};
  }
  if (IsCtrlBreak(record)) return {PcKeyInput::Kind::kBreak, {}, 0};
  std::optional<KeyStroke> key = AltKey(record);
  if (!key) key = NamedKey(record);
  if (!key) key = CharacterOf(record);
  return key ? Key(*key, record) : PcKeyInput{};
}

PcMouseInput TranslateMouseRecord(const Win32MouseRecord& record, const ScreenPlacement& place) {
  PcMouseInput input;
  input.buttons = static_cast<std::uint8_t>(record.buttons & 3);
  input.cell = ScreenCellAt(place, record.column, record.row);
  if (record.flags & kMouseWheeledFlag) {
    const auto delta = static_cast<std::int16_t>(record.buttons >> 16);
    if (delta != 0) input.wheel_key = delta > 0 ? kUpStroke : kDownStroke;
  }
  return input;
}

}  // namespace taviron
