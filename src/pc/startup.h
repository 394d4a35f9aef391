// The PC's run-time start-up: the first step of every run of the
// program, before any subsystem starts.
#pragma once

#include "pc/machine.h"
#include "seam/host.h"

namespace taviron {

// Sets up the run's new machine from the config and starts its text console.
// A run must be in progress (PcRun or the whole program's run).
void StartPc(Host& host, MachineConfig config);

}  // namespace taviron
