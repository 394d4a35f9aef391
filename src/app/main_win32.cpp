// TAVIRON.EXE: the program in the Windows console, for batch files that test
// its exit code with IF ERRORLEVEL.
#include <cstdio>
#include <exception>
#include <string>

#include "app/headless_run.h"
#include "app/version_answer.h"
#include "driver/program.h"
#include "hosts/win32/win32_host.h"

int main() {
  constexpr int kFatalExitCode = 255;
  const taviron::MachineConfig process = {.arguments = taviron::CommandLineArguments(),
                                          .environment = taviron::EnvironmentEntries()};
  if (process.arguments.size() > 1 && process.arguments[1] == "--version") {
    std::fputs(taviron::VersionAnswer("TAVIRON").c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : kFatalExitCode;
  }
  if (const auto headless = taviron::HeadlessRequestFrom(process.arguments)) {
    return taviron::RunHeadless(*headless, "TAVIRON", process);
  }
  std::string reason;
  auto host = taviron::Win32Host::Open(reason);
  if (!host) {
    std::fprintf(stderr, "TAVIRON: %s\n", reason.c_str());
    return kFatalExitCode;
  }
  try {
    return taviron::RunProgram(*host, host->Config());
  } catch (const std::exception& error) {
    host.reset();  // the console restored before the message shows
    std::fprintf(stderr, "TAVIRON: %s\n", error.what());
    return kFatalExitCode;
  }
}
