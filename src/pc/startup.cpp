/*
 * Sets up the run's machine from the config, then starts its text console.
 */
#include "pc/startup.h"

#include <utility>

#include "pc/text_console.h"

namespace taviron {

void StartPc(Host& host, MachineConfig config) {
  StartMachine(host, std::move(config));
  StartTextConsole();
}

}  // namespace taviron
