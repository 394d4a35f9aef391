// taviron: the program on the user's terminal, for shell scripts that act on
// its exit code. Sets up the PC from what the terminal offers and runs it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "app/headless_run.h"
#include "app/unix_options.h"
#include "driver/program.h"
#include "hosts/terminal/terminal_host.h"
#include "platform/native_files.h"

extern char** environ;

namespace {

constexpr int kFatalExitCode = 255;

// The program's own path, which the menu file is also looked for beside.
std::string ProgramPath(const char* invoked_as) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(invoked_as) : path.string();
}

taviron::MachineConfig ConfigFor(taviron::MachineConfig config, int argc, char** argv) {
  config.arguments.push_back(ProgramPath(argv[0]));
  for (int i = 1; i < argc; ++i) config.arguments.emplace_back(argv[i]);
  for (char** entry = environ; *entry != nullptr; ++entry) config.environment.emplace_back(*entry);
  return config;
}

void WriteStandardOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

bool IsSet(const char* name, bool empty_counts) {
  const char* value = std::getenv(name);
  return value != nullptr && (empty_counts || *value != '\0');
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = taviron::AnswerUnixOption(argc, argv)) return *answered;
  if (const auto headless = taviron::HeadlessRequestFrom({argv, argv + argc})) {
    return taviron::RunHeadless(*headless, "taviron", ConfigFor({}, argc, argv),
                                WriteStandardOutput);
  }
  std::string failure;
  int code = kFatalExitCode;
  {
    taviron::TerminalHost host;
    const char* glyphs = std::getenv("TAVIRON_GLYPHS");
    failure = host.Open({.no_colour = IsSet("NO_COLOR", false),
                         .no_mouse = IsSet("TAVIRON_NOMOUSE", true),
                         .glyphs = glyphs != nullptr ? glyphs : ""});
    if (failure.empty()) {
      try {
        code = taviron::RunProgram(host,
                                   ConfigFor(taviron::MachineConfigFor(host.facts()), argc, argv));
      } catch (const std::exception& error) {
        failure = error.what();  // reported once the host restored the terminal
      }
    }
  }
  if (!failure.empty()) taviron::WriteStandardError("taviron: " + failure + "\n");
  return failure.empty() ? code : kFatalExitCode;
}
