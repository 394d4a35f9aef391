#include "app/headless_run.h"

#include <exception>

#include "driver/program.h"
#include "hosts/memory/key_script.h"
#include "hosts/memory/memory_host.h"
#include "native/native_files.h"
#include "pc/utf8.h"
#include "seam/host_rules.h"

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
    if (!deadline || machine.waiting_for_input) waited_on_ = machine;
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

int RunHeadless(const ProgramOptions& options, std::string_view keys, std::string_view program_name,
                const MachineConfig& process, TextWriter write_output, std::string* last_screen) {
  const KeyScript script = ParseKeyScript(keys, options.rows);
  if (!script.error.empty()) {
    ReportError(program_name, "--keys: " + script.error);
    return kFatalExitCode;
  }
  MachineConfig config = ScreenMachineConfig(options.rows, !NoColourAsked(process.environment),
                                             /*mouse=*/true);
  config.arguments = UsualArguments(process.arguments, options);
  config.environment = process.environment;
  config.current_directory = process.current_directory;
  HeadlessHost host(program_name);
  ScriptSteps(host, script.steps);
  int code = kFatalExitCode;
  try {
    code = RunProgram(host, config, options.settings);
  } catch (const std::exception& failure) {
    ReportError(program_name, failure.what());
    return kFatalExitCode;
  }
  for (const std::string& line : host.error_lines()) WriteStandardError(line + "\n");
  if (host.script_exhausted()) ReportError(program_name, "the keys ran out");
  if (options.screen) write_output(ScreenLines(host.LastScreen(code)));
  if (last_screen != nullptr) *last_screen = ScreenLines(host.LastScreen(code));
  return code;
}

}  // namespace taviron
