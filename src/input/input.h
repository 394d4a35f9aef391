// Key and mouse input: every key press and every mouse action reaches the
// program as one key code byte from NextKey. Where the host only reports the
// mouse's movement, the mouse acts like a joystick: its pointer stays hidden,
// is put back in the middle of the screen at each NextKey, and a move past a
// small threshold or a button gives a pseudo-key. Where the host puts the
// pointer on the cell the user points at, the pointer stays where it is, a
// move to another cell gives KeyPointerMoved and Pointer() tells the cell, and
// a button gives its code once per press.
#pragma once

#include <cstdint>

namespace taviron {

// Key codes of mouse actions. Ordinary keys give their character (1 to 255),
// extended keys 128 plus their scan code.
constexpr std::uint8_t KeyMouseUp = 128;
constexpr std::uint8_t KeyMouseDown = 129;
constexpr std::uint8_t KeyMouseLeft = 130;
constexpr std::uint8_t KeyMouseRight = 131;
constexpr std::uint8_t KeyRightButton = 132;
constexpr std::uint8_t KeyLeftButton = 133;
constexpr std::uint8_t KeyPointerMoved = 134;

// True for the codes of mouse movement, which say nothing of a key.
bool IsMouseMovement(std::uint8_t code);

// Codes of the keys the program acts on.
constexpr std::uint8_t KeyEnter = 13;
constexpr std::uint8_t KeyEsc = 27;
constexpr std::uint8_t KeySpace = 32;
constexpr std::uint8_t KeyAltX = 173;
constexpr std::uint8_t KeyF1 = 187;  // F1 to F10 are 187 to 196
constexpr std::uint8_t KeyF10 = 196;
constexpr std::uint8_t KeyHome = 199;
constexpr std::uint8_t KeyUp = 200;
constexpr std::uint8_t KeyLeft = 203;
constexpr std::uint8_t KeyRight = 205;
constexpr std::uint8_t KeyEnd = 207;
constexpr std::uint8_t KeyDown = 208;

struct MouseReading {
  std::uint8_t buttons = 0;  // 0 none, 1 left, 2 right, 3 both
  std::int16_t column = 0;   // 0-based cells
  std::int16_t row = 0;
};

struct InputState {
  bool MouseFound = false;     // a mouse driver answered at start-up
  bool PointsAtCells = false;  // the pointer is where the user points
  MouseReading LastPointer;    // with PointsAtCells: the pointer as last read
  // Horizontal threshold in cells for a sideways move; set to 1 when a mouse
  // is found and by the menu engine to 2 before its key loop.
  std::int16_t MouseSlack = 0;
};

InputState& Input();

// Looks for a mouse driver.
void InputStartup();

// True when the interrupt 33h vector is set and the driver's reset answers.
bool ProbeMouse();

MouseReading PollMouse();

// With PointsAtCells: the 1-based cell the user points at.
struct PointerCell {
  int column = 0;
  int row = 0;
};
PointerCell Pointer();

// Puts the pointer on the last pixel of the 1-based cell.
void CentreMouse(std::int16_t column, std::int16_t row);

// Waits for a key or a mouse action and returns its code (never 0). A mouse
// action wins over a waiting key, which stays for a later call; a button code
// is returned 150 ms after it was seen, so a held button repeats at that pace.
std::uint8_t NextKey();

// NextKey until the deadline on the machine's clock (MachineNow): 0 when it
// came before a key or mouse action. The program sleeps in the host meanwhile.
std::uint8_t NextKeyBefore(std::uint64_t deadline);

}  // namespace taviron
