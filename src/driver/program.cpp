#include "driver/program.h"

#include "console/console_state.h"
#include "console/display.h"
#include "driver/driver_run.h"
#include "driver/driver_state.h"
#include "input/input.h"
#include "menu/menu_definition.h"
#include "platform/dos.h"
#include "platform/dos_files.h"
#include "platform/startup.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace taviron {

void StartSubsystems(Host& host, const MachineConfig& config) {
  StartPlatform(host, config);
  StartDriver();
  StartMenuEngine();
  ResetConsoleServices();
  InputStartup();
  VideoStartup();
  WindowsStartup();
  ConsoleStartup();
}

int RunProgram(Host& host, const MachineConfig& config) {
  int code = 0;
  try {
    StartSubsystems(host, config);
    RunDriver();
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  CloseAllFiles();
  host.Finish(Pc(), code);
  return code;
}

}  // namespace taviron
