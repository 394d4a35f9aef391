// The seam between the virtual PC and the world that shows it. A host shows
// the machine's screen, feeds it keys, mouse and time, and is told how the
// program ended. The terminal host is the real program's; the in-memory host
// scripts input and runs a virtual clock for tests. A host reads and feeds
// only the machine it is handed, through its host side (seam/host_side.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "native/waitable_file.h"

namespace taviron {

struct Machine;

// How a wait ended. The host never ends the program itself: it asks, and the
// PC ends it through the exit hooks like every other end.
struct WaitResult {
  enum class Kind : std::uint8_t {
    kInput,     // input was delivered into the machine
    kDeadline,  // the deadline came, or there was nothing to wait on
    kEnd,       // the world ends the program (a signal, a hang-up) with exit_code
    kReady,     // the file waited on has something to read, or has ended
  };
  Kind kind = Kind::kDeadline;
  int exit_code = 0;

  static constexpr WaitResult Input() { return {Kind::kInput, 0}; }
  static constexpr WaitResult Deadline() { return {Kind::kDeadline, 0}; }
  static constexpr WaitResult End(int code) { return {Kind::kEnd, code}; }
  static constexpr WaitResult Ready() { return {Kind::kReady, 0}; }
};

class Host {
 public:
  virtual ~Host() = default;

  // Milliseconds on the host's clock; never goes backwards.
  virtual std::uint64_t Now() = 0;

  // Shows the machine's screen and cursor as they stand. Called before every
  // wait and at the end of the program. A host whose window is smaller than
  // the screen chooses the part it shows by the machine's view_focus.
  virtual void Present(const Machine& machine) = 0;

  // Delivers pending input into the machine (seam/host_side.h).
  // With a deadline it returns once input arrived or the clock reached the
  // deadline; with no deadline it blocks until input arrives or the program
  // must end. A deadline in the past only collects what is already pending.
  // Once it asked for an end, every later wait asks again.
  virtual WaitResult Wait(Machine& machine, std::optional<std::uint64_t> deadline) = 0;

  // Waits, as long as it takes, until the file has something to read or has
  // ended (Ready), while the host's input goes on as in a wait without a
  // deadline: Input when input was delivered meanwhile (Ctrl-Break, keys that
  // are kept for later), End when the program must end. The screen is not
  // presented first. Default: the file alone is waited on, for a host with no
  // input of its own that could end the wait (native/native_files.h).
  virtual WaitResult WaitForFile(Machine& machine, WaitableFile file);

  // The program ends with this exit code; the host leaves its display as the
  // program's last screen requires.
  virtual void Finish(const Machine& machine, int exit_code) = 0;

  // The program shows a fatal error with this title and detail (UTF-8, as
  // they are to be reported) and will end.
  // A host that can also report it elsewhere does so (the real hosts: one
  // line on standard error once the display is restored). Default: nothing.
  virtual void ReportFatalError(std::string_view /*title*/, std::string_view /*detail*/) {}
};

}  // namespace taviron
