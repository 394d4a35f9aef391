// The Windows console host: the real program in a Windows console window.
// The menu runs in a console screen buffer of its own, as large as the
// window, which shows the machine's screen as every host places it (centred,
// or following the program's focus in a smaller window) with the console's
// cell API (the run's font, wide characters in two cells, 16 colours, the
// cursor). At the end the user's screen buffer is shown again, as it was, and
// the text an end leaves (the help text, the empty-menu line, a fatal error's
// line) is written on it with the prompt below. Keys, the mouse and Ctrl-C come from the console's
// input records, read one at a time so that keys typed ahead for the next
// program of a batch file stay in the console's buffer. The console's modes,
// cursor and colours are put back when the host ends.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "seam/host.h"
#include "seam/host_side.h"
#include "seam/machine_config.h"

namespace taviron {

// The process's command line (argument 0 the program's path) and its
// environment, read as Unicode and kept as UTF-8, so that a file name the
// code page lacks still opens; a headless run takes them without a console.
std::vector<std::string> CommandLineArguments();
std::vector<std::string> EnvironmentEntries();

// UTF-8 text on standard output: as characters on a console, as bytes into a
// file or pipe.
void WriteStandardOutput(std::string_view text);

// The Windows console as the host holds it: its handles, what it was before
// the program, and what the host painted on it.
struct Win32Console;

class Win32Host : public Host {
 public:
  // Attaches to the process's console (even when the standard handles are
  // redirected); nothing and a reason when there is none.
  static std::unique_ptr<Win32Host> Open(std::string& reason);
  ~Win32Host() override;

  // The machine as this console and this process show it: 25, 43 or 50 rows
  // as the window allows, the console's colours and cursor, the mouse unless
  // TAVIRON_NOMOUSE is set, mode 2 when NO_COLOR is set, and the command
  // line, the program's path and the environment in UTF-8.
  MachineConfig Config() const;

  std::uint64_t Now() override;
  void Present(const Machine& machine) override;
  WaitResult Wait(Machine& machine, std::optional<std::uint64_t> deadline) override;
  void Finish(const Machine& machine, int exit_code) override;
  // Written to standard error as one line once the console is restored.
  void ReportFatalError(std::string_view title, std::string_view detail) override;

 private:
  explicit Win32Host(std::unique_ptr<Win32Console> win32);
  std::unique_ptr<Win32Console> win32_;
};

}  // namespace taviron
