/*
 * Writes the help screen and ends the run. HelpRows builds the texts, with the entry limit and the
 * default file names joined in at run time. ShowHelp lays them out as a block centred for 74
 * columns: a centred title bar, a blank row, then each row's label and text. The texts use colours
 * looked up through the console's display colour table.
 */
#include "driver/help_screen.h"

#include <array>
#include <cstdint>
#include <string>

#include "common/text.h"
#include "console/console_state.h"
#include "console/line_output.h"
#include "driver/driver_state.h"
#include "pc/dos.h"
#include "screen/video.h"

namespace taviron {
namespace {

// Rows wider than this run past the centred block to its right: an 11-character label plus the
// 66-character contact line take 77 columns.
constexpr std::uint8_t kBlockWidth = 74;
constexpr std::uint8_t kLabelColour = 15;
// In place of a label: its text lines up under the text of the row above.
constexpr const char* kContinuation = "           ";

// One help row: a label written in the label colour, then its text in its own colour number, which
// ShowHelp maps through DisplayColours.
struct HelpRow {
  const char* label;    // 11 characters
  std::uint8_t colour;  // the text's colour number
  std::string text;
};

// With the title bar and the blank row, these 20 rows take 22 screen rows.
std::array<HelpRow, 20> HelpRows() {
  const std::string entries = IntegerText(MaxEntries).Str();
  return {{
      {"Purpose:   ", 10, "Displays a menu of up to " + entries + " items"},
      {"Author:    ", 12, kAuthorText},
      {"Format:    ", 11, "TAVIRON [menu-file-name] [nnn] [save-file-name]"},
      {"Parms:     ", 11, "Specify nnn to save & read last selection"},
      {kContinuation, 3, "nnn is a save index from 0 to 255"},
      {kContinuation, 3, "save-file-name is the file that holds up to 256 saves"},
      {kContinuation, 4, "Program can continue if create or read of save file fails"},
      {"Defaults:  ", 11, std::string("menu-file-name = ") + DefaultMenuFile},
      {kContinuation, 11, std::string("save-file-name = ") + DefaultSaveFile},
      {"Menu File: ", 7, "Line 1    Menu heading"},
      {kContinuation, 7, "Line 2+   Menu lines"},
      {kContinuation, 7, "Note:     Lines starting with ; are ignored"},
      {"Returns:   ", 13, "1 - " + entries + " depending on menu selection"},
      {kContinuation, 13, "200    if user pressed Esc in menu"},
      {kContinuation, 13, "250    for help request (this display)"},
      {kContinuation, 13, "255    for program error"},
      {"Notes:     ", 7, "If the menu contains 10 or fewer entries, function keys are"},
      {kContinuation, 7, "enabled and the lines marked accordingly.  The final line of"},
      {kContinuation, 7, "menu should always be Quit; it is not recorded in the save"},
      {kContinuation, 7, "file if it is selected."},
  }};
}

}  // namespace

void ShowHelp() {
  const auto& colours = ConsoleServices().DisplayColours;
  BeginTextScreen(kBlockWidth, TextRowCount());
  // Only the title bar is centred; the rows after it start at the block's left margin.
  SetCentring(true);
  WriteBarLine(15, 1,
               ScreenText(std::string(" TAVIRON v") + VersionText + " -- " + NoticeText + " "));
  SetCentring(false);
  BlankLine();
  for (const HelpRow& row : HelpRows()) {
    // Label and text share one screen line: WriteColoured leaves the cursor after the label, and
    // only WriteColouredLine ends the line.
    WriteColoured(colours[kLabelColour], row.label);
    WriteColouredLine(colours[row.colour], ScreenText(row.text));
  }
  // Ends without CleanUp, so the help text stays on the screen at the command prompt.
  ExitProgram(250);
}

}  // namespace taviron
