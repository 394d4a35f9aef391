#include "driver/driver_run.h"

#include <string>
#include <string_view>

#include "console/console_state.h"
#include "console/display.h"
#include "console/error_reports.h"
#include "driver/driver_state.h"
#include "driver/help_screen.h"
#include "driver/menu_loader.h"
#include "driver/save_file.h"
#include "driver/save_index.h"
#include "menu/menu_run.h"
#include "native/native_paths.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/text_console.h"

namespace taviron {
namespace {

constexpr std::int16_t kFileNotFound = 2;

// PC text for a report on standard error, as the run's font shows it.
std::string VisiblePcText(const ScreenText& text) {
  return VisibleFontText(Pc().font.table, text.View());
}

// Opens the menu file by the name as typed; a name without drive or directory
// that is not found, or cannot be opened, is tried once more in the program's
// own directory. The error shown is the first attempt's, unless that one
// found no file at all.
void OpenMenuFile() {
  DriverState& d = Driver();
  const std::string name = MenuFileArgument();
  if (OpenTextFile(d.MenuFile, name)) return;
  if (ArgumentCount() == 0) {
    FatalError("This program should not be run directly",
               "Please check the directory for a batch (.BAT) file");
  }
  const std::int16_t first_status = ConsoleServices().LastFileStatus;
  const bool has_directory = name.find_first_of(":\\/") != std::string::npos;
  if (!has_directory && OpenTextFile(d.MenuFile, ConsoleServices().ProgramDirectory + name)) {
    return;
  }
  const ScreenText reason =
      first_status == kFileNotFound ? LastFileErrorText() : FileErrorText(first_status);
  MenuFileError("open", reason);
}

void ReadSaveIndex() {
  const std::string typed = Argument(2);
  const auto value = WholeNumber(typed);
  if (!value) FatalError("Invalid \"nnn\" value", ScreenText(NativeTextAsPcText(typed, Pc().font)));
  Driver().SaveIndex = static_cast<std::uint8_t>(*value);
}

// The entry --default names when the menu has it and it has text, else 1.
std::int16_t DefaultEntry() {
  const DriverState& d = Driver();
  const int entry = d.Settings.DefaultEntry;
  const bool shown = entry >= 1 && entry <= d.EntryCount &&
                     !d.Menu.Topics[static_cast<std::size_t>(entry - 1)].empty();
  return static_cast<std::int16_t>(shown ? entry : 1);
}

// The remembered entry when the save file is in use and holds one, else the
// default entry.
std::int16_t StartingEntry() {
  const DriverState& d = Driver();
  if (!d.SaveFileUsable) return DefaultEntry();
  const std::uint8_t saved = d.SaveRecord[d.SaveIndex];
  return saved >= 1 && saved <= MaxEntries ? saved : DefaultEntry();
}

// Reports the error with the title as given, shows it on the error screen,
// waits for its key, cleans up and ends with exit code 255.
[[noreturn]] void EndOnErrorScreen(const ScreenText& title, const ScreenText& detail,
                                   std::string_view reported_title) {
  ReportFatalError(reported_title, VisiblePcText(detail));
  ErrorScreen(title, detail);
  CleanUp();
  ExitProgram(255);
}

}  // namespace

void RunDriver() {
  DriverState& d = Driver();
  MenuEngine().CountdownSeconds = d.Settings.TimeoutSeconds;
  ConsoleServices().KeyWaitSeconds = d.Settings.TimeoutSeconds;
  if (HelpRequested()) ShowHelp();
  d.MenuFileName = ScreenText(ShownName(MenuFileArgument(), Pc().font));
  OpenMenuFile();
  LoadMenu();
  if (ArgumentCount() >= 2) {
    ReadSaveIndex();
    OpenSaveFile();
  }
  d.Choice = StartingEntry();
  SwitchCursor(false);
  RunMenu(d.Menu, d.Choice);
  SwitchCursor(true);
  CleanUp();
  if (MenuEngine().MenuEscaped) ExitProgram(200);
  if (d.SaveFileUsable && d.Choice != d.EntryCount) WriteBackChoice();
  ExitProgram(d.Choice);
}

void FatalError(const ScreenText& title, const ScreenText& detail) {
  EndOnErrorScreen(title, detail, VisiblePcText(title));
}

void MenuFileError(std::string_view verb, const ScreenText& detail) {
  const ScreenText& name = Driver().MenuFileName;
  const ScreenText title = CannotMessage(verb, name.View());
  std::string reported = VisiblePcText(title);
  if (title.View().ends_with(name.View())) {  // the whole name shows
    reported.resize(reported.size() - VisiblePcText(name).size());
    reported += ReportedName(MenuFileArgument());
  }
  EndOnErrorScreen(title, detail, reported);
}

void CleanUp() {
  DriverState& d = Driver();
  if (d.SaveFileUsable) CloseFile(d.SaveFile);
  ClearToStartupColours();
  ConsoleSetMode(ConsoleServices().SavedMode);
}

}  // namespace taviron
