// The terminal host: the real program's screen, keyboard and mouse on the
// user's terminal. It opens the terminal itself (/dev/tty), so that standard
// input and output may be redirected, shows the PC screen centred with code
// page 437 glyphs and the PC colours (on a smaller terminal the part that
// keeps the program's view focus in view), turns keys, mouse reports and
// signals into what the PC would deliver, and puts the terminal back as it
// found it however the program ends. It waits in poll(), so waiting costs
// nothing, and waits for a pipe that the program reads there too, so that
// keys and signals still reach the program meanwhile.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_display.h"
#include "hosts/terminal/terminal_input.h"
#include "hosts/terminal/terminal_signals.h"
#include "hosts/terminal/terminal_view.h"
#include "seam/host.h"
#include "seam/host_side.h"
#include "seam/machine_config.h"

namespace taviron {

// The PC that suits the terminal (ScreenMachineConfig): 50, 43 or 25 rows as
// its height allows, its colours, its mouse.
MachineConfig MachineConfigFor(const TerminalFacts& facts);

class TerminalHost final : public Host {
 public:
  TerminalHost();
  ~TerminalHost() override;  // restores the terminal if Finish did not run
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Takes over the terminal. Returns an empty text, or one line that says why
  // there is no usable terminal (none, unknown type, no cursor addressing,
  // started in the background); nothing was written to the terminal then.
  std::string Open(const TerminalOptions& options);
  const TerminalFacts& facts() const { return facts_; }

  std::uint64_t Now() override;
  void Present(const Machine& machine) override;
  WaitResult Wait(Machine& machine, std::optional<std::uint64_t> deadline) override;
  WaitResult WaitForFile(Machine& machine, WaitableFile file) override;
  void Finish(const Machine& machine, int exit_code) override;
  void ReportFatalError(std::string_view title, std::string_view detail) override;

 private:
  // A wait with a deadline or none, watching the file too unless it is -1.
  WaitResult WaitFor(Machine& machine, std::optional<std::uint64_t> deadline, int file);
  void TakeSignals(Machine& machine);
  void ReadTerminal();
  void DecodeBytes();
  bool DeliverEvents(Machine& machine);
  bool ApplyMouse(Machine& machine, const TerminalMouse& mouse, bool& buttons_changed);
  void Suspend(Machine& machine, StopScope scope);
  void EndBySignal(int signal_number, bool hung_up);
  void Close();

  TerminalDisplay display_;
  TerminalFacts facts_;
  std::uint64_t start_ = 0;
  std::uint64_t escape_delay_;                     // milliseconds an unfinished sequence waits
  std::string bytes_;                              // read but not yet decoded
  std::optional<std::uint64_t> unfinished_since_;  // when an unfinished sequence began to wait
  std::deque<TerminalEvent> events_;
  std::uint8_t buttons_ = 0;
  int ended_code_ = 0;     // a signal or hang-up ends the program with this code
  int ending_signal_ = 0;  // and then the process by this signal's default action
  bool hung_up_ = false;
  std::vector<std::string> fatal_reports_;
};

}  // namespace taviron
