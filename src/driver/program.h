// The program's single run, as one call: the platform and every subsystem
// start in their fixed order, then the driver's run goes through its phases
// to an exit code. Used by the real program's main and by tests, which run the
// whole program in-process on the in-memory host.
#pragma once

#include "platform/host.h"
#include "platform/machine.h"

namespace taviron {

// Starts a run: the platform, then every subsystem in the fixed start-up
// order, each from a clean state. RunProgram begins with it; tests, benchmarks
// and fuzz targets that drive a subsystem directly start with it too.
void StartSubsystems(Host& host, const MachineConfig& config);

// Runs the program on a machine set up as config says, shown and fed by host;
// returns the exit code (0 to 255) after the host's Finish.
int RunProgram(Host& host, const MachineConfig& config);

}  // namespace taviron
