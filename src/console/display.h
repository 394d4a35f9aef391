// Display policy and hooks: the start-up step of the console services, the
// exit hook that leaves the screen usable however the program ends, and the
// colour policy that keeps any colour readable on monochrome screens. State
// lives in ConsoleServices() (console_state.h).
#pragma once

#include <cstdint>

#include "console/console_state.h"

namespace taviron {

constexpr std::uint8_t kBackdropForeground = 6;  // brown
constexpr std::uint8_t kBackdropBackground = 1;  // blue
constexpr std::uint8_t kBackdropChar = 0xB0;     // light shade

// Once per run (later calls do nothing): keeps the start-up mode and
// attribute, picks the display policy from the mode (0, 2, 7, 258 and 263 are
// monochrome), derives the directory prefix, installs ConsoleExitHook and sets
// ScreenRowOffset from the row count.
void ConsoleStartup();

// Puts back the hook kept at installation, shows the cursor, sets the start-up
// attribute and clears from the cursor to the end of its line.
void ConsoleExitHook();

// The text console's foreground, or both its colours, through the display
// policy.
void SetTextColour(std::int16_t colour);
void SetColours(std::int16_t foreground, std::int16_t background);

// Colours for a direct-video fill through the display policy. ForegroundFor
// also sets or clears the text console's intensity bit and remembers reverse
// for the next BackgroundFor.
std::uint8_t ForegroundFor(std::uint8_t colour, bool reverse, bool bright);
std::uint8_t BackgroundFor(std::uint8_t colour);

// Shows or hides the cursor; answers whether it was shown.
bool SwitchCursor(bool on);

// Fills the whole screen with the backdrop character and colours.
void DrawBackdrop();

// Both reset the left margin and clear the screen: in black background with
// the current foreground, or in the start-up attribute.
void ClearTextScreen();
void ClearToStartupColours();

}  // namespace taviron
