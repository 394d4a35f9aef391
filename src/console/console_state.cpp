/*
 * Reaches the console services' record of the run in progress; one must be current.
 */
#include "console/console_state.h"

#include "common/run_part.h"

namespace taviron {

ConsoleServicesState& ConsoleServices() { return RunPart<ConsoleServicesState>::Current(); }

}  // namespace taviron
