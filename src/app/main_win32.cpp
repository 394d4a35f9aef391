// TAVIRON.EXE: the program in the Windows console, for batch files that test
// its exit code with IF ERRORLEVEL.
#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "app/headless_run.h"
#include "app/program_options.h"
#include "app/win32_options.h"
#include "driver/program.h"
#include "hosts/win32/win32_host.h"

// Help and version are answered, then the options are read, before any console is opened; a --keys
// run goes headless without ever opening one.
int main() {
  constexpr int kFatalExitCode = 255;
  const taviron::MachineConfig process = {.arguments = taviron::CommandLineArguments(),
                                          .environment = taviron::EnvironmentEntries()};
  if (const auto answered = taviron::AnswerWin32Option(process.arguments)) return *answered;
  const taviron::ProgramOptions options = taviron::ReadProgramOptions(process.arguments, false);
  if (!options.error.empty()) {
    std::fprintf(stderr, "TAVIRON: %s\n", options.error.c_str());
    return kFatalExitCode;
  }
  if (options.keys) {
    return taviron::RunHeadless(options, *options.keys, "TAVIRON", process,
                                taviron::WriteStandardOutput);
  }
  std::string reason;
  // On failure Open leaves the reason in `reason` and gives no host.
  auto host = taviron::Win32Host::Open(reason);
  if (!host) {
    std::fprintf(stderr, "TAVIRON: %s\n", reason.c_str());
    return kFatalExitCode;
  }
  try {
    taviron::MachineConfig config = host->Config();
    // The options are stripped from the arguments the console host reports, not from `process`,
    // which only the headless run uses.
    config.arguments = taviron::UsualArguments(config.arguments, options);
    return taviron::RunProgram(*host, std::move(config), options.settings);
  } catch (const std::exception& error) {
    host.reset();  // the console restored before the message shows
    std::fprintf(stderr, "TAVIRON: %s\n", error.what());
    return kFatalExitCode;
  }
}
