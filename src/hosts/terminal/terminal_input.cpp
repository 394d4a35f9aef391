#include "hosts/terminal/terminal_input.h"

#include <algorithm>
#include <array>
#include <optional>

#include "pc/pc_keys.h"

namespace taviron {
namespace {

constexpr char kEsc = 0x1B;
constexpr std::size_t kMostStringBytes = 4096;  // a longer string is dropped in parts

// One decoded item at the start of the bytes.
struct Item {
  enum class Status : std::uint8_t { kEvent, kSwallowed, kIncomplete };
  Status status = Status::kSwallowed;
  std::size_t length = 0;
  TerminalEvent event{};
};

Item EventItem(TerminalEvent event, std::size_t length) {
  return {.status = Item::Status::kEvent, .length = length, .event = event};
}
Item KeyItem(KeyStroke key, std::size_t length) {
  return EventItem({.kind = TerminalEvent::Kind::kKey, .key = key}, length);
}
Item Swallow(std::size_t length) { return {.status = Item::Status::kSwallowed, .length = length}; }
Item Incomplete() { return {.status = Item::Status::kIncomplete}; }
Item EndOfInput(std::size_t length, bool quiet) { return quiet ? Swallow(length) : Incomplete(); }

// Keys whose scan code changes with Shift, Ctrl and Alt (enhanced keyboard).
enum class NamedKey : std::uint8_t {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kNone
};

struct ScanCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr std::array<ScanCodes, 22> kScanCodes = {{
    {0x48, 0x48, 0x8D, 0x98}, {0x50, 0x50, 0x91, 0xA0}, {0x4B, 0x4B, 0x73, 0x9B},
    {0x4D, 0x4D, 0x74, 0x9D}, {0x47, 0x47, 0x77, 0x97}, {0x4F, 0x4F, 0x75, 0x9F},
    {0x49, 0x49, 0x84, 0x99}, {0x51, 0x51, 0x76, 0xA1}, {0x52, 0x52, 0x92, 0xA2},
    {0x53, 0x53, 0x93, 0xA3}, {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69},
    {0x3D, 0x56, 0x60, 0x6A}, {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C},
    {0x40, 0x59, 0x63, 0x6D}, {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F},
    {0x43, 0x5C, 0x66, 0x70}, {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B},
    {0x86, 0x88, 0x8A, 0x8C},
}};

// Modifier bits as xterm numbers them (its parameter minus one).
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;

NamedKey FunctionKeyNumber(int n) {
  return static_cast<NamedKey>(static_cast<int>(NamedKey::kF1) + n - 1);
}

Item NamedKeyItem(NamedKey key, int modifiers, std::size_t length) {
  if (key == NamedKey::kNone) return Swallow(length);
  const ScanCodes& codes = kScanCodes[static_cast<std::size_t>(key)];
  std::uint8_t scan = codes.plain;
  if (modifiers & kShift) scan = codes.shift;
  if (modifiers & kCtrl) scan = codes.ctrl;
  if (modifiers & kAlt) scan = codes.alt;
  return KeyItem(ExtendedKey(scan), length);
}

// The number before "~" (xterm, tmux, screen, rxvt, the Linux console).
NamedKey TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return NamedKey::kHome;
    case 2:
      return NamedKey::kInsert;
    case 3:
      return NamedKey::kDelete;
    case 4:
    case 8:
      return NamedKey::kEnd;
    case 5:
      return NamedKey::kPageUp;
    case 6:
      return NamedKey::kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return FunctionKeyNumber(number - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FunctionKeyNumber(number - 11);
    case 23:
    case 24:
      return FunctionKeyNumber(number - 12);
    default:
      return NamedKey::kNone;
  }
}

// The final letter of CSI and SS3 keys.
NamedKey LetterKey(char final) {
  switch (final) {
    case 'A':
      return NamedKey::kUp;
    case 'B':
      return NamedKey::kDown;
    case 'C':
      return NamedKey::kRight;
    case 'D':
      return NamedKey::kLeft;
    case 'H':
      return NamedKey::kHome;
    case 'F':
      return NamedKey::kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FunctionKeyNumber(final - 'P' + 1);
    default:
      return NamedKey::kNone;
  }
}

// Up to three numbers separated by ";"; missing ones stay as given. False
// when the parameters hold anything else.
bool ParseNumbers(std::string_view text, std::array<int, 3>& numbers) {
  std::size_t index = 0;
  int* number = &numbers[0];
  bool started = false;
  for (char c : text) {
    if (c == ';') {
      if (++index >= numbers.size()) return false;
      number = &numbers[index];
      started = false;
    } else if (c >= '0' && c <= '9') {
      if (!started) *number = 0;
      started = true;
      if (*number < 10000) *number = *number * 10 + (c - '0');
    } else {
      return false;
    }
  }
  return true;
}

Item MouseItem(int code, int column, int row, bool release, std::size_t length) {
  if (column < 1 || row < 1) return Swallow(length);  // not a cell
  if (code & 64) {                                    // wheel: one step moves the highlight
    if (release || (code & 3) > 1) return Swallow(length);
    return KeyItem((code & 3) == 0 ? kUpStroke : kDownStroke, length);
  }
  TerminalMouse mouse{.button = static_cast<std::uint8_t>(code & 3), .column = column, .row = row};
  if (code & 32) {
    mouse.action = TerminalMouse::Action::kMove;
  } else {
    mouse.action = release ? TerminalMouse::Action::kRelease : TerminalMouse::Action::kPress;
  }
  return EventItem({.kind = TerminalEvent::Kind::kMouse, .mouse = mouse}, length);
}

Item SgrMouse(std::string_view parameters, char final, std::size_t length) {
  std::array<int, 3> numbers = {-1, -1, -1};
  if (!ParseNumbers(parameters, numbers) || numbers[2] < 0 || numbers[1] < 0 || numbers[0] < 0) {
    return Swallow(length);
  }
  return MouseItem(numbers[0], numbers[1], numbers[2], final == 'm', length);
}

// ESC [ M and three bytes, each 32 more than its value.
Item X10Mouse(std::string_view b, bool quiet) {
  if (b.size() < 6) return EndOfInput(b.size(), quiet);
  const auto value = [&b](std::size_t i) { return static_cast<std::uint8_t>(b[i]) - 32; };
  const int code = value(3);
  return MouseItem(code, value(4), value(5), (code & 3) == 3 && !(code & 32), 6);
}

Item CsiKey(std::string_view parameters, char final, std::size_t length) {
  if (!parameters.empty() && parameters[0] == '<' && (final == 'M' || final == 'm')) {
    return SgrMouse(parameters.substr(1), final, length);
  }
  std::array<int, 3> numbers = {1, 1, 1};
  if (!ParseNumbers(parameters, numbers)) return Swallow(length);
  const int modifiers = numbers[1] > 0 ? numbers[1] - 1 : 0;
  switch (final) {
    case '~':
      return NamedKeyItem(TildeKey(numbers[0]), modifiers, length);
    case '$':
      return NamedKeyItem(TildeKey(numbers[0]), kShift, length);  // rxvt
    case '^':
      return NamedKeyItem(TildeKey(numbers[0]), kCtrl, length);
    case '@':
      return NamedKeyItem(TildeKey(numbers[0]), kCtrl | kShift, length);
    case 'Z':
      return KeyItem(ExtendedKey(kScanShiftTab), length);
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt Shift and an arrow
      return NamedKeyItem(LetterKey(static_cast<char>(final - 'a' + 'A')), kShift, length);
    default:
      return NamedKeyItem(LetterKey(final), modifiers, length);
  }
}

// ESC [ [ A to E: F1 to F5 of the Linux console.
Item LinuxFunctionKey(std::string_view b, bool quiet) {
  if (b.size() < 4) return EndOfInput(b.size(), quiet);
  if (b[3] >= 'A' && b[3] <= 'E') return NamedKeyItem(FunctionKeyNumber(b[3] - 'A' + 1), 0, 4);
  return Swallow(b[3] >= 0x20 && b[3] <= 0x7E ? 4 : 3);
}

Item DecodeCsi(std::string_view b, bool quiet) {
  if (b.size() < 3) return EndOfInput(b.size(), quiet);
  if (b[2] == '[') return LinuxFunctionKey(b, quiet);
  if (b[2] == 'M') return X10Mouse(b, quiet);
  for (std::size_t i = 2; i < b.size(); ++i) {
    const auto c = static_cast<unsigned char>(b[i]);
    if (c < 0x20 || c > 0x7E) return Swallow(i);  // broken off; the byte counts on its own
    if (c >= 0x40 || c == '$') return CsiKey(b.substr(2, i - 2), static_cast<char>(c), i + 1);
  }
  return EndOfInput(b.size(), quiet);
}

// Keypad keys in application mode: ESC O and a letter.
std::optional<std::uint8_t> KeypadCharacter(char final) {
  constexpr std::string_view kKeypad = "*+,-./0123456789";
  if (final >= 'j' && final <= 'y')
    return static_cast<std::uint8_t>(kKeypad[static_cast<std::size_t>(final - 'j')]);
  if (final == 'X') return '=';
  if (final == 'M') return 13;
  return std::nullopt;
}

Item DecodeSs3(std::string_view b, bool quiet) {
  if (b.size() < 3) return quiet ? KeyItem(AltLetterKey('O'), 2) : Incomplete();
  const char final = b[2];
  if (final < 0x20 || final > 0x7E) return KeyItem(AltLetterKey('O'), 2);
  if (const auto keypad = KeypadCharacter(final)) return KeyItem(CharacterKey(*keypad), 3);
  if (final >= 'a' && final <= 'd') {  // rxvt Ctrl and an arrow
    return NamedKeyItem(LetterKey(static_cast<char>(final - 'a' + 'A')), kCtrl, 3);
  }
  return NamedKeyItem(LetterKey(final), 0, 3);
}

// Alt and a letter, a digit, "-" or "=".
std::optional<KeyStroke> AltKey(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return AltLetterKey(c);
  if (c >= '1' && c <= '9') return ExtendedKey(static_cast<std::uint8_t>(0x78 + c - '1'));
  if (c == '0') return ExtendedKey(0x81);
  if (c == '-') return ExtendedKey(0x82);
  if (c == '=') return ExtendedKey(0x83);
  return std::nullopt;
}

Item DecodeEscape(std::string_view b, bool quiet);

// ESC ], P, _, ^ and X start the strings a terminal sends as replies (OSC,
// DCS, APC, PM, SOS: colours, settings, status), which end with ST (ESC \)
// or BEL and are dropped whole: no part of them is a key.
bool StartsString(char introducer) {
  return introducer == ']' || introducer == 'P' || introducer == '_' || introducer == '^' ||
         introducer == 'X';
}

// A string that has not ended once input is quiet is dropped, unless it
// starts with ESC P or ESC X: that is Alt-P or Alt-X typed, and what follows
// is typed too. An ESC within a string other than ST breaks it off and
// starts anew.
Item DecodeString(std::string_view b, bool quiet) {
  const std::size_t end = std::min(b.size(), kMostStringBytes);
  for (std::size_t i = 2; i < end; ++i) {
    if (b[i] == '\a') return Swallow(i + 1);
    if (b[i] != kEsc) continue;
    if (i + 1 == b.size()) break;  // perhaps the start of ST
    return Swallow(b[i + 1] == '\\' ? i + 2 : i);
  }
  if (b.size() >= kMostStringBytes) return Swallow(kMostStringBytes);
  if (!quiet) return Incomplete();
  if (b[1] == 'P' || b[1] == 'X') return KeyItem(AltLetterKey(b[1]), 2);
  return Swallow(b.size());
}

// ESC ESC: Esc pressed twice, or (rxvt) Alt with a key sequence, which then
// counts as the key alone.
Item DecodeDoubleEscape(std::string_view b, bool quiet) {
  if (b.size() < 3) return quiet ? KeyItem(kEscStroke, 1) : Incomplete();
  if (b[2] != '[' && b[2] != 'O') return KeyItem(kEscStroke, 1);
  Item inner = DecodeEscape(b.substr(1), quiet);
  if (inner.status != Item::Status::kIncomplete) ++inner.length;
  return inner;
}

Item DecodeEscape(std::string_view b, bool quiet) {
  if (b.size() < 2) return quiet ? KeyItem(kEscStroke, 1) : Incomplete();
  if (b[1] == '[') return DecodeCsi(b, quiet);
  if (b[1] == 'O') return DecodeSs3(b, quiet);
  if (b[1] == kEsc) return DecodeDoubleEscape(b, quiet);
  if (StartsString(b[1])) return DecodeString(b, quiet);
  if (const auto alt = AltKey(b[1])) return KeyItem(*alt, 2);
  return KeyItem(kEscStroke, 1);
}

// A character beyond ASCII, typed as UTF-8 (or as one Latin-1 byte where
// the bytes are no valid UTF-8), is used up and gives nothing: on the PC its
// code page 437 byte would read as a mouse action or an extended key.
std::size_t Utf8Length(std::string_view b, bool quiet) {
  const auto lead = static_cast<std::uint8_t>(b[0]);
  std::size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= b.size()) return quiet ? 1 : 0;
    if ((static_cast<std::uint8_t>(b[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

Item DecodeNonAscii(std::string_view b, bool quiet) {
  const std::size_t length = Utf8Length(b, quiet);
  return length == 0 ? Incomplete() : Swallow(length);
}

Item DecodeOne(std::string_view b, bool quiet) {
  const auto first = static_cast<std::uint8_t>(b[0]);
  switch (first) {
    case kEsc:
      return DecodeEscape(b, quiet);
    case 0x03:
      return EventItem({.kind = TerminalEvent::Kind::kBreak}, 1);
    case 0x1A:
      return EventItem({.kind = TerminalEvent::Kind::kSuspend}, 1);
    case 0x0A:
      return KeyItem(kEnterStroke, 1);  // Ctrl-J, and Enter typed before the terminal was raw
    case 0x7F:
      return KeyItem(CharacterKey(8), 1);  // Backspace
    case 0x00:
      return KeyItem(ExtendedKey(3), 1);  // Ctrl-2
    default:
      break;
  }
  if (first < 0x80) return KeyItem(CharacterKey(first), 1);
  return DecodeNonAscii(b, quiet);
}

}  // namespace

DecodedInput DecodeTerminalInput(std::string_view bytes, bool quiet) {
  DecodedInput result;
  while (result.consumed < bytes.size()) {
    const Item item = DecodeOne(bytes.substr(result.consumed), quiet);
    if (item.status == Item::Status::kIncomplete) break;
    if (item.status == Item::Status::kEvent) result.events.push_back(item.event);
    result.consumed += item.length;
  }
  return result;
}

std::uint8_t ButtonsAfter(std::uint8_t buttons, const TerminalMouse& mouse) {
  const std::uint8_t bit = mouse.button == 0 ? 1 : mouse.button == 2 ? 2 : 0;
  switch (mouse.action) {
    case TerminalMouse::Action::kPress:
      return static_cast<std::uint8_t>(buttons | bit);
    case TerminalMouse::Action::kRelease:
      return mouse.button == 3 ? 0 : static_cast<std::uint8_t>(buttons & ~bit);
    case TerminalMouse::Action::kMove:
      break;
  }
  return buttons;
}

}  // namespace taviron
