#include "platform/startup.h"

#include "platform/dos.h"
#include "platform/dos_files.h"
#include "platform/text_console.h"

namespace taviron {

void StartPlatform(Host& host, const MachineConfig& config) {
  CloseAllFiles();
  StartMachine(host, config);
  StartDos();
  StartTextConsole();
}

}  // namespace taviron
