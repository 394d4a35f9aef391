/*
 * Gives the current run's driver state, and the menu and save file names from the command line or
 * the defaults.
 */
#include "driver/driver_state.h"

#include "common/run_part.h"
#include "pc/dos.h"

namespace taviron {

DriverState& Driver() { return RunPart<DriverState>::Current(); }

std::string MenuFileArgument() { return ArgumentCount() == 0 ? DefaultMenuFile : Argument(1); }

std::string SaveFileName() { return ArgumentCount() >= 3 ? Argument(3) : DefaultSaveFile; }

}  // namespace taviron
