// A freshly started machine with the input, the screen toolkit and the console
// services up, as the program starts them, on a scripted in-memory host.
#pragma once

#include <gtest/gtest.h>

#include "console/console_state.h"
#include "console/display.h"
#include "input/input.h"
#include "hosts/memory/memory_host.h"
#include "platform/startup.h"
#include "platform/text_console.h"
#include "screen/video.h"

namespace taviron {

class ConsoleTest : public ::testing::Test {
 protected:
  void Start(const MachineConfig& config = {}) {
    StartPlatform(host_, config);
    InputStartup();
    VideoStartup();
    ResetConsoleServices();
    ConsoleStartup();
  }

  MemoryHost host_;
};

constexpr MachineConfig kMonochrome{.adapter = Adapter::kMda, .video_mode = 7};

}  // namespace taviron
