// Key and mouse input: every key press and every mouse action reaches the
// program as one key code byte from NextKey. The mouse acts like a joystick:
// its pointer stays hidden, is put back in the middle of the screen at each
// NextKey, and a move past a small threshold or a button gives a pseudo-key.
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

struct InputState {
  bool MouseFound = false;  // a mouse driver answered at start-up
  // Horizontal threshold in cells for a sideways move; set to 1 when a mouse
  // is found and by the menu engine to 2 before its key loop.
  std::int16_t MouseSlack = 0;
};

InputState& Input();

// Looks for a mouse driver.
void InputStartup();

// True when the interrupt 33h vector is set and the driver's reset answers.
bool ProbeMouse();

struct MouseReading {
  std::uint8_t buttons = 0;  // 0 none, 1 left, 2 right, 3 both
  std::int16_t column = 0;   // 0-based cells
  std::int16_t row = 0;
};
MouseReading PollMouse();

// Puts the pointer on the last pixel of the 1-based cell.
void CentreMouse(std::int16_t column, std::int16_t row);

// Waits for a key or a mouse action and returns its code (never 0). A mouse
// action wins over a waiting key, which stays for a later call; a button code
// is returned 150 ms after it was seen, so a held button repeats at that pace.
std::uint8_t NextKey();

}  // namespace taviron
