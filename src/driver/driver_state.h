// The program-wide state of the driver's run (the one menu, the entry count,
// the save record and the choice), its fixed texts, and the names it opens.
#pragma once

#include <cstdint>
#include <string>

#include "common/short_string.h"
#include "driver/program.h"
#include "menu/menu_definition.h"
#include "pc/dos_files.h"

namespace taviron {

inline constexpr const char* DefaultMenuFile = "TAVIRON.MNU";
inline constexpr const char* DefaultSaveFile = "TAVIRON.SAV";
inline constexpr const char* VersionText = "1.31B";
// The notice in the help screen's title bar (at most 56 characters).
inline constexpr const char* NoticeText = "Made by the TAVIRON project for batch files and scripts";
// The help screen's contact line: exactly 66 characters, so that it ends at column 80.
inline constexpr const char* kAuthorText =
    "The TAVIRON project -- please report problems on its issue tracker";
// The most entries read from a menu file, and the highest saved choice accepted.
constexpr int MaxEntries = 18;

struct DriverState {
  ScreenText MenuFileName;  // in code page 437 as ShownName gives it, cut: the name messages show
  DosFile MenuFile;
  MenuDefinition Menu;
  std::uint8_t EntryCount = 0;
  std::uint8_t SaveIndex = 0;
  DosFile SaveFile;
  Record SaveRecord{};
  bool SaveFileUsable = false;  // stays true after the clean-up closed the file
  std::int16_t Choice = 1;
  RunSettings Settings;  // as the options asked
};

DriverState& Driver();

// The names files are opened by: as typed and never cut (argument 1 or 3),
// else the default name.
std::string MenuFileArgument();
std::string SaveFileName();

}  // namespace taviron
