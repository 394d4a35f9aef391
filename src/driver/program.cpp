/*
 * Creates a run's state, starts the subsystems in their fixed order and runs the driver. A
 * ProgramExit thrown during start-up or the driver's run supplies the exit code.
 */
#include "driver/program.h"

#include <utility>

#include "console/display.h"
#include "driver/driver_run.h"
#include "driver/driver_state.h"
#include "driver/program_run.h"
#include "pc/dos.h"
#include "pc/dos_files.h"
#include "pc/startup.h"

namespace taviron {
namespace {

// The fixed start-up order; nothing may be drawn before VideoStartup.
void StartInOrder(Host& host, MachineConfig config) {
  StartPc(host, std::move(config));
  InputStartup();
  VideoStartup();
  WindowsStartup();
  ConsoleStartup();
}

}  // namespace

std::unique_ptr<ProgramRun> StartSubsystems(Host& host, MachineConfig config) {
  auto run = std::make_unique<ProgramRun>();
  StartInOrder(host, std::move(config));
  return run;
}

int RunProgram(Host& host, MachineConfig config, const RunSettings& settings) {
  // Created before start-up, so every subsystem's state exists while they start. It lives past the
  // catch, so CloseAllFiles and Finish still see the run.
  const auto run = std::make_unique<ProgramRun>();
  int code = 0;
  try {
    StartInOrder(host, std::move(config));
    Driver().Settings = settings;
    RunDriver();
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  CloseAllFiles();
  host.Finish(Pc(), code);
  return code;
}

}  // namespace taviron
