// The program's single run, as one call: the PC and every subsystem
// start in their fixed order, then the driver's run goes through its phases
// to an exit code. Used by the real programs' mains and by tests, which run
// the whole program in-process on the in-memory host.
#pragma once

#include <memory>

#include "pc/machine.h"
#include "seam/host.h"

namespace taviron {

struct ProgramRun;  // driver/program_run.h

// What the options in front of the usual arguments ask of a run.
struct RunSettings {
  // 1 to 3600: the menu chooses its highlighted entry by itself after this
  // many seconds, and no screen waits longer than that for a key. 0: none.
  int TimeoutSeconds = 0;
  // 1 to 18: the entry to start on when none is remembered. 0: none.
  int DefaultEntry = 0;
};

// Starts a new run: the PC, then every subsystem in the fixed start-up
// order. The run lasts as long as the returned object. RunProgram begins with
// it; tests, benchmarks and fuzz targets that drive a subsystem directly
// start with it too.
std::unique_ptr<ProgramRun> StartSubsystems(Host& host, MachineConfig config);

// Runs the program on a machine set up as config says, shown and fed by host;
// returns the exit code (0 to 255) after the host's Finish. Both take the
// config by value, so that a caller done with it can move it in.
int RunProgram(Host& host, MachineConfig config, const RunSettings& settings = {});

}  // namespace taviron
