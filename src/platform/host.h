// The seam between the virtual PC and the world that shows it. A host shows
// the machine's screen, feeds it keys, mouse and time, and is told how the
// program ended. The terminal host is the real program's; the in-memory host
// scripts input and runs a virtual clock for tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace taviron {

struct Machine;

class Host {
 public:
  virtual ~Host() = default;

  // Milliseconds on the host's clock; never goes backwards.
  virtual std::uint64_t Now() = 0;

  // Shows the machine's screen and cursor as they stand. Called before every
  // wait and at the end of the program.
  virtual void Present(const Machine& machine) = 0;

  // Delivers pending input into the machine (PushKey, SignalBreak, mouse
  // functions of machine.h). With a deadline it returns once input arrived or
  // the clock reached the deadline; with no deadline it blocks until input
  // arrives. A deadline in the past only collects what is already pending.
  virtual void Wait(Machine& machine, std::optional<std::uint64_t> deadline) = 0;

  // The program ends with this exit code; the host leaves its display as the
  // program's last screen requires.
  virtual void Finish(const Machine& machine, int exit_code) = 0;

  // The program shows a fatal error with this title and detail and will end.
  // A host that can also report it elsewhere does so (the terminal host: one
  // line on standard error once the terminal is restored). Default: nothing.
  virtual void ReportFatalError(std::string_view /*title*/, std::string_view /*detail*/) {}
};

}  // namespace taviron
