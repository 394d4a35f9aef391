// taviron: the program on the user's terminal, for shell scripts that act on
// its exit code. Sets up the PC from what the terminal offers and runs it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/headless_run.h"
#include "app/key_file.h"
#include "app/program_options.h"
#include "app/unix_options.h"
#include "driver/program.h"
#include "hosts/terminal/terminal_host.h"
#include "native/native_files.h"

extern char** environ;

namespace {

constexpr int kFatalExitCode = 255;

// The program's own path, which the menu file is also looked for beside.
std::string ProgramPath(const char* invoked_as) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(invoked_as) : path.string();
}

taviron::MachineConfig ConfigFor(taviron::MachineConfig config,
                                 std::vector<std::string> arguments) {
  config.arguments = std::move(arguments);
  config.arguments.front() = ProgramPath(config.arguments.front().c_str());
  for (char** entry = environ; *entry != nullptr; ++entry) config.environment.emplace_back(*entry);
  return config;
}

void WriteStandardOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// Standard input, output and error that are closed are opened on /dev/null
// before anything else takes their numbers: a pipe or a file there would
// get the lines meant for standard error.
void OpenClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

bool IsSet(const char* name, bool empty_counts) {
  const char* value = std::getenv(name);
  return value != nullptr && (empty_counts || *value != '\0');
}

// A headless run typing the next line of the key file; with
// TAVIRON_SCREENFILE set, its last screen is appended there.
int RunFromKeyFile(const taviron::ProgramOptions& options, const std::string& key_file,
                   const std::vector<std::string>& arguments) {
  const taviron::KeyLine line = taviron::TakeKeyLine(key_file);
  if (!line.error.empty()) {
    taviron::WriteStandardError("taviron: " + line.error + "\n");
    return kFatalExitCode;
  }
  std::string screen;
  const int code = taviron::RunHeadless(options, line.keys, "taviron", ConfigFor({}, arguments),
                                        WriteStandardOutput, &screen);
  if (IsSet("TAVIRON_SCREENFILE", false)) {
    std::string heading = "=== key line " + std::to_string(line.number) + " of " + key_file + ":";
    for (std::size_t i = 1; i < arguments.size(); ++i) heading += " " + arguments[i];
    heading += ": exit code " + std::to_string(code);
    taviron::AppendScreenRecord(std::getenv("TAVIRON_SCREENFILE"), heading, screen);
  }
  return code;
}

}  // namespace

// Whatever fails unforeseen, running out of memory included, ends with the
// fatal exit code and a line, never an abort.
int main(int argc, char** argv) try {
  OpenClosedStandardStreams();
  if (const auto answered = taviron::AnswerUnixOption(argc, argv)) return *answered;
  const std::vector<std::string> arguments(argv, argv + argc);
  const bool key_file = IsSet("TAVIRON_KEYFILE", false);
  const taviron::ProgramOptions options = taviron::ReadProgramOptions(arguments, key_file);
  if (!options.error.empty()) {
    taviron::WriteStandardError("taviron: " + options.error + "\n");
    return kFatalExitCode;
  }
  if (options.keys) {
    return taviron::RunHeadless(options, *options.keys, "taviron", ConfigFor({}, arguments),
                                WriteStandardOutput);
  }
  if (key_file) return RunFromKeyFile(options, std::getenv("TAVIRON_KEYFILE"), arguments);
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
                                   ConfigFor(taviron::MachineConfigFor(host.facts()),
                                             taviron::UsualArguments(arguments, options)),
                                   options.settings);
      } catch (const std::exception& error) {
        failure = error.what();  // reported once the host restored the terminal
      }
    }
  }
  if (!failure.empty()) taviron::WriteStandardError("taviron: " + failure + "\n");
  return failure.empty() ? code : kFatalExitCode;
} catch (const std::bad_alloc&) {
  taviron::WriteStandardError("taviron: out of memory\n");
  return kFatalExitCode;
} catch (...) {
  taviron::WriteStandardError("taviron: unexpected failure\n");
  return kFatalExitCode;
}
