#include "input/input.h"

#include <optional>

#include "common/run_part.h"
#include "pc/machine.h"
#include "pc/text_console.h"

namespace taviron {

namespace {

constexpr std::uint16_t kMouseReset = 0x0000;
constexpr std::uint16_t kMouseRead = 0x0003;
constexpr std::uint16_t kMouseSetPosition = 0x0004;
constexpr std::int16_t kRestColumn = 40;  // 1-based cell the pointer is put back on
constexpr std::int16_t kRestRow = 13;
constexpr std::uint16_t kButtonPause = 150;  // milliseconds after a button code

// Signed 16-bit difference, as the mouse arithmetic is done in 16 bits.
std::int16_t Difference(std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a - b); }

// The code one poll of the mouse gives, or 0 when it gives none. A movement
// past its threshold replaces a button code.
std::uint8_t MouseCode(const MouseReading& mouse) {
  if (Difference(mouse.row, kRestRow) > 1) return KeyMouseDown;
  if (Difference(kRestRow, mouse.row) > 1) return KeyMouseUp;
  if (Difference(mouse.column, kRestColumn) > Input().MouseSlack) return KeyMouseRight;
  if (Difference(kRestColumn, mouse.column) > Input().MouseSlack) return KeyMouseLeft;
  if (mouse.buttons == 1) return KeyLeftButton;
  if (mouse.buttons == 2) return KeyRightButton;
  return 0;
}

// The code one poll of a pointer that is where the user points gives: a move
// to another cell, else the button just pressed. A click acts where it
// points, once: a held button does not repeat.
std::uint8_t PointerCode(const MouseReading& mouse) {
  MouseReading& last = Input().LastPointer;
  const bool moved = mouse.column != last.column || mouse.row != last.row;
  const auto pressed = static_cast<std::uint8_t>(mouse.buttons & ~last.buttons);
  if (moved) {
    last.column = mouse.column;
    last.row = mouse.row;
    return KeyPointerMoved;
  }
  last.buttons = mouse.buttons;
  if (pressed == 1) return KeyLeftButton;
  if (pressed == 2) return KeyRightButton;
  return 0;
}

std::uint8_t PolledMouseCode() {
  if (!Input().MouseFound) return 0;
  return Input().PointsAtCells ? PointerCode(PollMouse()) : MouseCode(PollMouse());
}

// Polls the mouse and the keyboard until either has something or the
// deadline passed; returns the mouse code, 0 when a key is waiting instead,
// or nothing after the deadline.
std::optional<std::uint8_t> AwaitInput(std::optional<std::uint64_t> deadline) {
  for (;;) {
    const std::uint8_t code = PolledMouseCode();
    if (code != 0) return code;
    if (ConsoleKeyWaiting(deadline)) return 0;
    if (deadline && MachineNow() >= *deadline) return std::nullopt;
  }
}

// The code of the next key in the text console: its character, or for an
// extended key 128 plus its scan code. A scan code above 127 gives no code and
// the byte after it is read as a scan code instead.
std::uint8_t ReadKeyCode() {
  std::uint8_t code = ConsoleGetChar();
  while (code == 0) {
    const std::uint8_t scan = ConsoleGetChar();
    code = scan > 127 ? 0 : static_cast<std::uint8_t>(scan + 128);
  }
  return code;
}

// The next code, or 0 when the deadline came first.
std::uint8_t AwaitCode(std::optional<std::uint64_t> deadline) {
  if (Input().MouseFound && !Input().PointsAtCells) CentreMouse(kRestColumn, kRestRow);
  const std::optional<std::uint8_t> mouse_code = AwaitInput(deadline);
  if (!mouse_code) return 0;
  if (*mouse_code == 0) return ReadKeyCode();
  if (*mouse_code == KeyLeftButton || *mouse_code == KeyRightButton) ConsoleWait(kButtonPause);
  return *mouse_code;
}

}  // namespace

bool IsMouseMovement(std::uint8_t code) {
  return (code >= KeyMouseUp && code <= KeyMouseRight) || code == KeyPointerMoved;
}

InputState& Input() { return RunPart<InputState>::Current(); }

void InputStartup() {
  InputState& input = Input();
  input.MouseFound = ProbeMouse();
  if (!input.MouseFound) return;
  input.MouseSlack = 1;
  input.PointsAtCells = MousePointsAtCells();
  if (input.PointsAtCells) input.LastPointer = PollMouse();
}

PointerCell Pointer() {
  const MouseReading& last = Input().LastPointer;
  return {last.column + 1, last.row + 1};
}

bool ProbeMouse() {
  if (MouseVectorWord() == 0) return false;
  Registers registers{.ax = kMouseReset};
  MouseDriver(registers);
  return registers.ax != 0;
}

MouseReading PollMouse() {
  Registers registers{.ax = kMouseRead};
  MouseDriver(registers);
  const bool left = (registers.bx & 1) != 0;
  const bool right = (registers.bx & 2) != 0;
  return {.buttons = static_cast<std::uint8_t>((left ? 1 : 0) + (right ? 2 : 0)),
          .column = static_cast<std::int16_t>(registers.cx >> 3),
          .row = static_cast<std::int16_t>(registers.dx >> 3)};
}

void CentreMouse(std::int16_t column, std::int16_t row) {
  Registers registers{.ax = kMouseSetPosition,
                      .cx = static_cast<std::uint16_t>(column * 8 - 1),
                      .dx = static_cast<std::uint16_t>(row * 8 - 1)};
  MouseDriver(registers);
}

std::uint8_t NextKey() { return AwaitCode(std::nullopt); }

std::uint8_t NextKeyBefore(std::uint64_t deadline) { return AwaitCode(deadline); }

}  // namespace taviron
