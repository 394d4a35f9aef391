// Every subsystem's state for one run of the program, built whole (each state
// at its start-up values) and gone when the run ends. A run started during
// another is current until it ends (common/run_part.h).
#pragma once

#include "common/run_part.h"
#include "console/console_state.h"
#include "driver/driver_state.h"
#include "input/input.h"
#include "menu/menu_definition.h"
#include "pc/pc_run.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace taviron {

struct ProgramRun {
  PcRun pc;
  RunPart<VideoState> video;
  RunPart<WindowStack> windows;
  RunPart<InputState> input;
  RunPart<ConsoleServicesState> console_services;
  RunPart<MenuEngineState> menu_engine;
  RunPart<DriverState> driver;
};

}  // namespace taviron
