#include "platform/startup.h"

#include "platform/text_console.h"

namespace taviron {

void StartPlatform(Host& host, const MachineConfig& config) {
  StartMachine(host, config);
  StartTextConsole();
}

}  // namespace taviron
