/*
 * Sets up the console's display policy once per run and applies it to every colour the program
 * writes. ConsoleStartup reads the start-up mode and attribute from the text console, picks colour
 * or monochrome, finds the program's directory, chains ConsoleExitHook in front of the previous
 * exit hook and sets the row offset. Later colour calls consult ColourDisplay and DisplayColours
 * in the shared ConsoleServices record. On a monochrome display they map every request to black,
 * light grey or white.
 */
#include "console/display.h"

#include <string_view>

#include "common/text.h"
#include "pc/machine.h"
#include "pc/text_console.h"
#include "screen/boxes.h"
#include "screen/video.h"

namespace taviron {
namespace {

ConsoleServicesState& State() { return ConsoleServices(); }

// Monochrome table: 0 stays black, 14 and 15 become white, and every other colour becomes light
// grey.
constexpr std::array<std::uint8_t, 16> kMonochromeColours{0, 7, 7, 7, 7, 7, 7,  7,
                                                          7, 7, 7, 7, 7, 7, 15, 15};

bool IsMonochromeMode(std::uint16_t mode) {
  return mode == 0 || mode == 2 || mode == 7 || mode == 258 || mode == 263;
}

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

// Length of the directory part of a program path: through the last separator
// at or before position length - 5 (1-based), so that a name of at least five
// characters follows; 0 when there is none.
std::size_t DirectoryLength(std::string_view path) {
  // Example: for "C:\TOOLS\TAVIRON.EXE" (20 characters), p starts at 15, and the first separator
  // found is the "\" at position 9, giving "C:\TOOLS\". A path of 5 characters or fewer gives 0.
  for (std::size_t p = path.size() > 5 ? path.size() - 5 : 0; p >= 1; --p) {
    if (IsSeparator(path[p - 1])) return p;
  }
  return 0;
}

// A set NullDir, whatever its value, switches the program's directory off.
// The directory files are opened in is the whole path's, through its last
// separator, whatever the program file is called.
void FindProgramDirectory() {
  // Only a non-empty value returns early. ProgramDirectory and DirectoryPrefix then keep their
  // empty defaults.
  if (!ShortString<40>(EnvironmentValue("NullDir")).empty()) return;
  const std::string path = Argument(0);
  const std::size_t last = path.find_last_of("\\/:");
  // A path with no separator leaves ProgramDirectory empty, so files are opened relative to the
  // current folder.
  State().ProgramDirectory = last == std::string::npos ? "" : path.substr(0, last + 1);
  const ShortString<40> cut(path);
  // The prefix is searched in the path cut to 40 characters, so a separator after the 40th
  // character is never found here.
  State().DirectoryPrefix = UpperCaseText(cut.View().substr(0, DirectoryLength(cut.View())));
}

// These offsets centre a 25-row layout: (43-25)/2 is 9, and (50-25)/2 rounds down to 12.
std::int16_t RowOffsetFor(int rows) {
  if (rows == 43) return 9;
  if (rows == 50) return 12;
  return 0;
}

// Keeps the low byte, so -1 becomes 255.
std::uint8_t Low(std::int16_t colour) { return static_cast<std::uint8_t>(colour); }

}  // namespace

void ConsoleStartup() {
  ConsoleServicesState& s = State();
  if (s.StartupDone) return;
  s.StartupDone = true;
  s.SavedMode = TextConsole().startup_mode;
  s.SavedAttribute = TextConsole().attribute;
  s.ColourDisplay = !IsMonochromeMode(s.SavedMode);
  if (!s.ColourDisplay) s.DisplayColours = kMonochromeColours;
  FindProgramDirectory();
  // The previous hook is kept so that ConsoleExitHook can put it back.
  s.KeptExitHook = CurrentExitHook();
  SetExitHook(ConsoleExitHook);
  s.ScreenRowOffset = RowOffsetFor(TextRowCount());
}

void ConsoleExitHook() {
  SetExitHook(State().KeptExitHook);
  SwitchCursor(true);
  TextConsole().attribute = State().SavedAttribute;
  ConsoleClearLineEnd();
}

void SetTextColour(std::int16_t colour) {
  if (State().ColourDisplay) {
    ConsoleForeground(Low(colour));
  } else {
    // Outside 0 to 15 the monochrome policy falls back to light grey.
    ConsoleForeground(colour >= 0 && colour <= 15 ? State().DisplayColours[Low(colour)] : 7);
  }
}

void SetColours(std::int16_t foreground, std::int16_t background) {
  if (State().ColourDisplay) {
    ConsoleForeground(Low(foreground));
    ConsoleBackground(Low(background));
    return;
  }
  // Backgrounds 2 to 7 become reverse video (black on grey), and 0 and 1 stay black. For example,
  // SetColours(14, 4) gives white on light grey.
  const bool reverse = background >= 2 && background <= 7;
  const bool bright = foreground == 14 || foreground == 15;
  ConsoleForeground(bright ? 15 : (reverse ? 0 : 7));
  ConsoleBackground(reverse ? 7 : 0);
}

std::uint8_t ForegroundFor(std::uint8_t colour, bool reverse, bool bright) {
  // The reverse flag is read by the next BackgroundFor, so this call must come first.
  State().ReverseRequested = reverse;
  if (bright) {
    ConsoleBright();
  } else {
    ConsoleDim();
  }
  if (State().ColourDisplay) return colour;
  return reverse ? 0 : 7;
}

std::uint8_t BackgroundFor(std::uint8_t colour) {
  if (State().ColourDisplay) return colour;
  return State().ReverseRequested ? 7 : 0;
}

bool SwitchCursor(bool on) {
  const bool was_visible = State().CursorVisible;
  if (on) {
    ShowCursor();
  } else {
    HideCursor();
  }
  State().CursorVisible = on;
  return was_visible;
}

void DrawBackdrop() {
  // Computing the foreground in its own statement makes ForegroundFor run before BackgroundFor.
  // Argument evaluation order would not guarantee that.
  const std::uint8_t foreground = ForegroundFor(kBackdropForeground, false, false);
  FillRect(1, 1, kScreenColumns, TextRowCount(), foreground, BackgroundFor(kBackdropBackground),
           kBackdropChar);
}

void ClearTextScreen() {
  State().LeftMargin = 0;
  ConsoleBackground(0);
  ConsoleClear();
}

// Unlike ClearTextScreen, this restores the whole start-up attribute, foreground included.
void ClearToStartupColours() {
  State().LeftMargin = 0;
  TextConsole().attribute = State().SavedAttribute;
  ConsoleClear();
}

}  // namespace taviron
