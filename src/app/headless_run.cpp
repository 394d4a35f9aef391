#include "app/headless_run.h"

#include <exception>

#include "driver/program.h"
#include "hosts/memory/key_script.h"
#include "hosts/memory/memory_host.h"
#include "platform/host_rules.h"
#include "platform/native_files.h"
#include "platform/utf8.h"

namespace taviron {
namespace {

constexpr int kFatalExitCode = 255;

// The in-memory host that keeps the fatal error lines for standard error and
// the screen the program last waited on for input.
class HeadlessHost : public MemoryHost {
 public:
  explicit HeadlessHost(std::string_view program_name) : program_name_(program_name) {}
  void ReportFatalError(std::string_view title, std::string_view detail) override {
    error_lines_.push_back(FatalReportLine(program_name_, title, detail));
  }
  WaitResult Wait(Machine& machine, std::optional<std::uint64_t> deadline) override {
    if (!deadline) waited_on_ = machine;
    return MemoryHost::Wait(machine, deadline);
  }
  const std::vector<std::string>& error_lines() const { return error_lines_; }

  // The last screen the user saw: the text an end leaves in place (help, the
  // empty menu's line), else the screen the program last waited on, as the
  // terminal takes its own screen back once the program ends.
  const Machine& LastScreen(int exit_code) const {
    return waited_on_ && !LeavesScreenText(exit_code) ? *waited_on_ : final_machine();
  }

 private:
  std::string_view program_name_;
  std::vector<std::string> error_lines_;
  std::optional<Machine> waited_on_;
};

bool NoColourAsked(const std::vector<std::string>& environment) {
  for (const std::string& entry : environment) {
    if (entry.starts_with("NO_COLOR=") && entry.size() > 9) return true;
  }
  return false;
}

// Reads one option into the request; false when the argument is none.
bool ReadOption(std::string_view argument, HeadlessRequest& request, bool& keys_given) {
  if (argument.starts_with("--keys=")) {
    if (keys_given) request.error = "--keys= is given twice";
    request.keys = argument.substr(7);
    keys_given = true;
  } else if (argument.starts_with("--rows=")) {
    const std::string_view rows = argument.substr(7);
    if (rows != "25" && rows != "43" && rows != "50") {
      request.error = std::string(argument) + ": the rows are 25, 43 or 50";
    }
    request.rows = rows == "43" ? 43 : rows == "50" ? 50 : 25;
  } else if (argument == "--screen") {
    request.screen = true;
  } else {
    return false;
  }
  return true;
}

// The screen's rows in use as UTF-8 text, 80 columns with trailing blanks
// trimmed, one line each.
std::string ScreenLines(const Machine& machine) {
  std::string text;
  for (int row = 1; row <= ScreenRowsOf(machine); ++row) {
    std::string line = ScreenRowUtf8(row, machine);
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

// The text may hold what the user typed: nothing in it acts on a terminal.
void ReportError(std::string_view program_name, std::string_view text) {
  WriteStandardError(std::string(program_name) + ": " + VisibleUtf8(text) + "\n");
}

}  // namespace

std::optional<HeadlessRequest> HeadlessRequestFrom(const std::vector<std::string>& arguments) {
  HeadlessRequest request;
  bool keys_given = false;
  while (request.option_count + 1 < arguments.size() &&
         ReadOption(arguments[request.option_count + 1], request, keys_given)) {
    ++request.option_count;
  }
  if (!keys_given) return std::nullopt;
  return request;
}

int RunHeadless(const HeadlessRequest& request, std::string_view program_name,
                const MachineConfig& process, TextWriter write_output) {
  const KeyScript script = ParseKeyScript(request.keys, request.rows);
  if (!request.error.empty() || !script.error.empty()) {
    ReportError(program_name, request.error.empty() ? "--keys: " + script.error : request.error);
    return kFatalExitCode;
  }
  MachineConfig config = ScreenMachineConfig(request.rows, !NoColourAsked(process.environment),
                                             /*mouse=*/true);
  config.arguments = process.arguments;
  config.arguments.erase(
      config.arguments.begin() + 1,
      config.arguments.begin() + 1 + static_cast<std::ptrdiff_t>(request.option_count));
  config.environment = process.environment;
  config.current_directory = process.current_directory;
  HeadlessHost host(program_name);
  ScriptSteps(host, script.steps);
  int code = kFatalExitCode;
  try {
    code = RunProgram(host, config);
  } catch (const std::exception& failure) {
    ReportError(program_name, failure.what());
    return kFatalExitCode;
  }
  for (const std::string& line : host.error_lines()) WriteStandardError(line + "\n");
  if (host.script_exhausted()) ReportError(program_name, "the keys ran out");
  if (request.screen) write_output(ScreenLines(host.LastScreen(code)));
  return code;
}

}  // namespace taviron
