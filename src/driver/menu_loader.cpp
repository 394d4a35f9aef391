/*
 * Turns the menu file's text into the run's menu. Comment lines are skipped to find the heading,
 * then topic slots are filled in order until the text ends or MaxEntries entries are read.
 */
#include "driver/menu_loader.h"

#include "driver/driver_run.h"
#include "driver/driver_state.h"
#include "menu/menu_definition.h"

namespace taviron {
namespace {

bool IsComment(const ScreenText& line) { return !line.empty() && line[0] == ';'; }

}  // namespace

void CheckMoreText(const MenuText& text) {
  if (AtEnd(text)) MenuFileError("use", "Missing text");
}

void LoadMenu() {
  DriverState& d = Driver();
  MenuText text = ReadMenuText(d.MenuFile);
  CheckMoreText(text);
  ScreenText& heading = MenuEngine().MenuDefaults.Heading1;
  do {
    heading = ReadLine(text);
  } while (!AtEnd(text) && IsComment(heading));
  CheckMoreText(text);
  InitMenu(d.Menu, false);
  d.EntryCount = 0;
  // A comment line is read into the next free slot and cleared, and the count does not advance, so
  // that slot is reused. Lines after the limit are never read.
  while (!AtEnd(text) && d.EntryCount < MaxEntries) {
    ScreenText& entry = d.Menu.Topics[d.EntryCount];
    entry = ReadLine(text);
    if (IsComment(entry)) {
      entry = ScreenText();
    } else {
      ++d.EntryCount;
    }
  }
  d.Menu.PrefixMode = d.EntryCount <= 10 ? kFunctionKeyPrefix : kNoPrefix;
}

}  // namespace taviron
