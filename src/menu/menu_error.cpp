/*
 * Shows a program error line in black on light grey at column 1 of logical row 12. It then waits
 * for a key to be waiting, or for the countdown deadline when one is set, and exits with code 0.
 */
#include <optional>

#include "common/colours.h"
#include "common/text.h"
#include "console/display.h"
#include "menu/menu_layout.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/text_console.h"
#include "screen/boxes.h"

namespace taviron {
namespace {

constexpr int kErrorRow = 12;

std::string_view MenuErrorText(MenuErrorCode code) {
  switch (code) {
    case kNoMenuTopics:
      return "No Menu Topics defined";
  }
  return {};
}

}  // namespace

void MenuError(MenuErrorCode code) {
  const ScreenText line = "Program error " + IntegerText(code) + ": " + MenuErrorText(code);
  PutColoured(1, kErrorRow + ConsoleServices().ScreenRowOffset, kBlack, kLightGrey, line);
  const int seconds = MenuEngine().CountdownSeconds;
  std::optional<std::uint64_t> deadline;
  if (seconds > 0) deadline = MachineNow() + static_cast<std::uint64_t>(seconds) * 1000;
  // With no countdown the deadline stays empty, and only a waiting key ends the loop.
  while (!ConsoleKeyWaiting(deadline) && !(deadline && MachineNow() >= *deadline)) {
  }
  ExitProgram(0);
}

}  // namespace taviron
