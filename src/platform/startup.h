// The platform's run-time start-up: the first step of every run of the
// program, before any subsystem starts.
#pragma once

#include "platform/host.h"
#include "platform/machine.h"

namespace taviron {

// Resets the machine from the config, the DOS state (no exit hooks, no open
// files) and the text console.
void StartPlatform(Host& host, const MachineConfig& config);

}  // namespace taviron
