// A freshly started machine with the input, the screen toolkit and the console
// services up, as the program starts them, on a scripted in-memory host.
#pragma once

#include <gtest/gtest.h>

#include "console/console_state.h"
#include "console/display.h"
#include "hosts/memory/memory_host.h"
#include "input/input.h"
#include "pc/pc_run.h"
#include "pc/startup.h"
#include "pc/text_console.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace taviron {

class ConsoleTest : public ::testing::Test {
 protected:
  // The PC and the layers the console services use, nothing above them.
  struct ConsoleRun {
    PcRun pc;
    RunPart<InputState> input;
    RunPart<VideoState> video;
    RunPart<WindowStack> windows;
    RunPart<ConsoleServicesState> console_services;
  };

  void Start(const MachineConfig& config = {}) {
    BeginNewRun(run_);
    StartPc(host_, config);
    InputStartup();
    VideoStartup();
    ConsoleStartup();
  }

  MemoryHost host_;
  std::unique_ptr<ConsoleRun> run_;
};

inline const MachineConfig kMonochrome{.adapter = Adapter::kMda, .video_mode = 7};

}  // namespace taviron
