// The console services' state: display policy, line output and error reports
// share this one record, which lives for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/short_string.h"
#include "pc/dos.h"

namespace taviron {

struct ConsoleServicesState {
  // Display policy and hooks.
  bool StartupDone = false;
  std::uint16_t SavedMode = 3;  // the start-up mode word, for the clean-up's ConsoleSetMode
  std::uint8_t SavedAttribute = 0x07;
  bool ColourDisplay = false;  // false: the monochrome policy
  std::array<std::uint8_t, 16> DisplayColours{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  bool ReverseRequested = false;  // ForegroundFor's reverse, for the next BackgroundFor
  bool CursorVisible = true;
  std::uint8_t LeftMargin = 0;       // blank columns before a line start that is not centred
  std::int16_t ScreenRowOffset = 0;  // 9 on 43 rows, 12 on 50: centres a 25-row layout
  // The program's directory, upper case, ending in "\", "/" or ":"; found in the
  // first 40 characters of the program's path only. Empty when NullDir is set.
  ShortString<40> DirectoryPrefix;
  // The directory of the program's path, through its last separator, as the
  // path spells it: the place to open files by, since a long path or a short
  // program name is never cut here.
  std::string ProgramDirectory;
  ExitHook KeptExitHook = nullptr;  // the hook ConsoleExitHook puts back

  // Line output.
  bool Centring = false;
  std::int16_t FrameColour = -1;  // frame for the next BeginTextScreen; -1 none; one-shot

  // Error reports.
  std::int16_t LastFileStatus = 0;
  std::uint8_t LastKeyCode = 0;  // every key WaitForKey read, discarded ones included
  int KeyWaitSeconds = 0;        // WaitForKey goes on by itself after this long; 0: never
};

ConsoleServicesState& ConsoleServices();

}  // namespace taviron
