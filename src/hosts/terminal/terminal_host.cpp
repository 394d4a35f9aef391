#include "hosts/terminal/terminal_host.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "hosts/terminal/terminal_display.h"
#include "hosts/terminal/terminal_signals.h"
#include "native/native_files.h"
#include "seam/host_rules.h"

namespace taviron {
namespace {

// How long an unfinished sequence (a lone Esc above all) waits for the rest,
// in milliseconds: ESCDELAY, as terminal programs take it, for links slow
// enough to split a key's bytes; else 25.
constexpr std::uint64_t kEscapeDelay = 25;
constexpr std::uint64_t kMostEscapeDelay = 10'000;

std::uint64_t EscapeDelay() {
  const char* setting = std::getenv("ESCDELAY");
  if (setting == nullptr || *setting == '\0') return kEscapeDelay;
  char* end = nullptr;
  const unsigned long long delay = std::strtoull(setting, &end, 10);
  if (*end != '\0' || *setting == '-' || delay > kMostEscapeDelay) return kEscapeDelay;
  return delay;
}

std::uint64_t SteadyMilliseconds() {
  const auto since_epoch = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count());
}

bool TerminalHungUp(const TerminalDisplay& display) {
  pollfd terminal = {TerminalInputFd(display), 0, 0};
  return poll(&terminal, 1, 0) > 0 && (terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Blocks until the terminal, the signal pipe or the file (-1: none) has
// something, or the timeout (milliseconds, -1 none) passed; true when the
// file has something to read or has ended.
bool BlockUntilReady(const TerminalDisplay& display, int file, int timeout) {
  pollfd watched[3] = {
      {TerminalInputFd(display), POLLIN, 0}, {TerminalSignalFd(), POLLIN, 0}, {file, POLLIN, 0}};
  return poll(watched, 3, timeout) > 0 && watched[2].revents != 0;
}

}  // namespace

MachineConfig MachineConfigFor(const TerminalFacts& facts) {
  return ScreenMachineConfig(ScreenRowsFor(facts.rows), facts.depth != ColourDepth::kNone,
                             facts.mouse);
}

TerminalHost::TerminalHost() : start_(SteadyMilliseconds()), escape_delay_(EscapeDelay()) {}

TerminalHost::~TerminalHost() { Close(); }

std::string TerminalHost::Open(const TerminalOptions& options) {
  return OpenTerminalDisplay(display_, options, facts_);
}

std::uint64_t TerminalHost::Now() { return SteadyMilliseconds() - start_; }

void TerminalHost::Present(const Machine& machine) {
  if (TerminalDisplayOpen(display_) && ended_code_ == 0) ShowScreen(display_, machine);
}

WaitResult TerminalHost::Wait(Machine& machine, std::optional<std::uint64_t> deadline) {
  return WaitFor(machine, deadline, -1);
}

WaitResult TerminalHost::WaitForFile(Machine& machine, WaitableFile file) {
  return WaitFor(machine, std::nullopt, file.descriptor);
}

// The file is watched beside the terminal, and the terminal is read before
// the file is reported ready, so that the keys typed, Ctrl-C above all, reach
// the program even when the file is the terminal itself.
WaitResult TerminalHost::WaitFor(Machine& machine, std::optional<std::uint64_t> deadline,
                                 int file) {
  if (ended_code_ != 0) return WaitResult::End(ended_code_);  // nothing more will come
  if (!TerminalDisplayOpen(display_)) {
    return file < 0 ? WaitResult::Deadline() : Host::WaitForFile(machine, {file});
  }
  bool file_ready = false;
  for (;;) {
    TakeSignals(machine);
    if (ended_code_ == 0) ReadTerminal();
    if (ended_code_ != 0) return WaitResult::End(ended_code_);
    DecodeBytes();
    if (DeliverEvents(machine)) return WaitResult::Input();
    if (file_ready) return WaitResult::Ready();
    const std::uint64_t now = Now();
    if (deadline && now >= *deadline) return WaitResult::Deadline();
    std::optional<std::uint64_t> wake = deadline;
    if (unfinished_since_) {
      const std::uint64_t quiet_at = *unfinished_since_ + escape_delay_;
      wake = wake ? std::min(*wake, quiet_at) : quiet_at;
    }
    file_ready = BlockUntilReady(
        display_, file, wake ? static_cast<int>(std::max<std::uint64_t>(*wake, now) - now) : -1);
  }
}

void TerminalHost::Finish(const Machine& machine, int exit_code) {
  if (TerminalDisplayOpen(display_)) {
    LeaveTerminalDisplay(display_, !hung_up_);
    if (!hung_up_ && LeavesScreenText(exit_code)) WriteLastingText(display_, machine);
    CloseTerminalDisplay(display_);
  }
  for (const std::string& line : fatal_reports_) WriteStandardError(line);
  fatal_reports_.clear();
  if (ending_signal_ != 0) EndByDefaultAction(ending_signal_);
}

// A standard error that is no terminal (a file, a pipe to a log) gets the
// line at once, while the error screen still waits for its key; a terminal
// gets it once the display is restored, below the screen it leaves.
void TerminalHost::ReportFatalError(std::string_view title, std::string_view detail) {
  const std::string line = FatalReportLine("taviron", title, detail) + "\n";
  if (isatty(STDERR_FILENO)) {
    fatal_reports_.push_back(line);
  } else {
    WriteStandardError(line);
  }
}

// Acts on the signals caught, in order; the first that ends the program
// ends the taking too.
void TerminalHost::TakeSignals(Machine& machine) {
  for (const int signal_number : TakeTerminalSignals()) {
    switch (signal_number) {
      case SIGINT:
        events_.push_back({.kind = TerminalEvent::Kind::kBreak});
        break;
      case SIGWINCH:
        display_.writer->Resize();
        ShowScreen(display_, machine);
        break;
      case SIGTSTP:
        Suspend(machine, StopScope::kProcess);
        break;
      case SIGCONT:
        display_.writer->Resume();
        ShowScreen(display_, machine);
        break;
      default:
        EndBySignal(signal_number, signal_number == SIGHUP && TerminalHungUp(display_));
        return;
    }
  }
}

// Reads what the terminal sent; a terminal that hung up ends the program.
void TerminalHost::ReadTerminal() {
  for (;;) {
    pollfd terminal = {TerminalInputFd(display_), POLLIN, 0};
    const int ready = poll(&terminal, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    if ((terminal.revents & POLLIN) == 0) {
      EndBySignal(SIGHUP, true);
      return;
    }
    char chunk[256];
    const ssize_t count = read(terminal.fd, chunk, sizeof chunk);
    if (count > 0) {
      bytes_.append(chunk, static_cast<std::size_t>(count));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      EndBySignal(SIGHUP, true);
      return;
    }
  }
}

void TerminalHost::DecodeBytes() {
  if (bytes_.empty()) return;
  const std::uint64_t now = Now();
  const bool quiet = unfinished_since_ && now >= *unfinished_since_ + escape_delay_;
  DecodedInput decoded = DecodeTerminalInput(bytes_, quiet);
  events_.insert(events_.end(), decoded.events.begin(), decoded.events.end());
  bytes_.erase(0, decoded.consumed);
  if (bytes_.empty()) {
    unfinished_since_.reset();
  } else if (!unfinished_since_ || decoded.consumed > 0) {
    unfinished_since_ = now;
  }
}

// Hands the decoded events to the machine in order. The mouse is a state the
// program polls, not a queue: a mouse report waits until the keys before it
// were read, and the buttons change at most once per wait, so that the
// program sees every press and release, in order with the keys.
bool TerminalHost::DeliverEvents(Machine& machine) {
  bool delivered = false;
  bool buttons_changed = false;
  while (!events_.empty()) {
    const TerminalEvent event = events_.front();
    if (event.kind == TerminalEvent::Kind::kMouse &&
        (KeysWaiting(machine) || !ApplyMouse(machine, event.mouse, buttons_changed))) {
      return delivered;
    }
    events_.pop_front();
    switch (event.kind) {
      case TerminalEvent::Kind::kKey:
        PushKey(machine, event.key);
        break;
      case TerminalEvent::Kind::kBreak:
        SignalBreak(machine);
        break;
      case TerminalEvent::Kind::kSuspend:
        Suspend(machine, StopScope::kWholeJob);
        continue;
      case TerminalEvent::Kind::kMouse:
        break;
    }
    delivered = true;
  }
  return delivered;
}

// The terminal reports the cell the user points at: the PC pointer goes to
// the screen cell shown there. A press where no part of the screen shows is
// not the PC mouse's and leaves the buttons as they were.
bool TerminalHost::ApplyMouse(Machine& machine, const TerminalMouse& mouse, bool& buttons_changed) {
  const std::optional<ScreenCell> cell =
      display_.writer ? ScreenCellAt(display_.writer->placement(), mouse.column - 1, mouse.row - 1)
                      : std::nullopt;
  std::uint8_t buttons = ButtonsAfter(buttons_, mouse);
  if (!cell && mouse.action == TerminalMouse::Action::kPress) buttons = buttons_;
  if (buttons != buttons_ && buttons_changed) return false;
  if (cell) PointMouseAt(machine, cell->column, cell->row);
  if (buttons != buttons_) {
    buttons_ = buttons;
    SetMouseButtons(machine, buttons);
    buttons_changed = true;
  }
  return true;
}

void TerminalHost::Suspend(Machine& machine, StopScope scope) {
  display_.writer->Suspend();
  StopProcess(scope);
  display_.writer->Resume();
  ShowScreen(display_, machine);
}

// A signal whose default action ends the process, or a hang-up: the wait
// asks the program to end with 128 + the signal, and every later wait asks
// again; once the program finished, the signal's default action ends the
// process. A terminal that hung up is not written to any more.
void TerminalHost::EndBySignal(int signal_number, bool hung_up) {
  ended_code_ = 128 + signal_number;
  ending_signal_ = signal_number;
  hung_up_ = hung_up;
}

void TerminalHost::Close() {
  if (!TerminalDisplayOpen(display_)) return;
  LeaveTerminalDisplay(display_, !hung_up_);
  CloseTerminalDisplay(display_);
}

}  // namespace taviron
