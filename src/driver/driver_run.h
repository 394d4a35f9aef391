// The driver's run: help, the menu file, the save index and save file, the
// menu, the clean-up and the exit code; and its two ways of ending early.
#pragma once

#include <string_view>

#include "common/short_string.h"

namespace taviron {

// The whole run after the subsystems started; ends the program through
// ExitProgram with the choice, 200 after an escape, 250 after the help screen,
// or 255 after a fatal error.
[[noreturn]] void RunDriver();

// Shows the error screen with the title and detail (each cut to 80
// characters), waits for its key, cleans up and ends with exit code 255. The
// host hears of it first (ReportFatalError), in UTF-8.
[[noreturn]] void FatalError(const ScreenText& title, const ScreenText& detail);

// FatalError with the title "Can not <verb> <menu file name>". The report
// names the file as typed, in UTF-8 (ReportedName), where the screen shows
// the whole name: characters that the screen shows as "?" keep their form.
[[noreturn]] void MenuFileError(std::string_view verb, const ScreenText& detail);

// Closes the save file when it is in use, clears the screen in the start-up
// colours and sets the start-up video mode again.
void CleanUp();

}  // namespace taviron
