/*
 * Resets the machine from the host and config, then starts the text console.
 */
#include "platform/startup.h"

#include <utility>

#include "platform/text_console.h"

namespace taviron {

void StartPc(Host& host, MachineConfig config) {
  StartMachine(host, std::move(config));
  StartTextConsole();
}

}  // namespace taviron
