// TAVIRON.EXE: the program in the Windows console, for batch files that test
// its exit code with IF ERRORLEVEL.
#include <cstdio>
#include <exception>
#include <string>

#include "app/headless_run.h"
#include "app/win32_options.h"
#include "driver/program.h"
#include "hosts/win32/win32_host.h"

int main() {
  constexpr int kFatalExitCode = 255;
  const taviron::MachineConfig process = {.arguments = taviron::CommandLineArguments(),
                                          .environment = taviron::EnvironmentEntries()};
  if (const auto answered = taviron::AnswerWin32Option(process.arguments)) return *answered;
  if (const auto headless = taviron::HeadlessRequestFrom(process.arguments)) {
    return taviron::RunHeadless(*headless, "TAVIRON", process, taviron::WriteStandardOutput);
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
