#include "hosts/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>
#include <string>

namespace taviron {
namespace {

// Signals that come from a fault of the running code (or are sent as one):
// they cannot wait for the main loop.
constexpr std::array<int, 7> kCrashes = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// Signals handled as now whose default action does not end the process.
constexpr std::array<int, 3> kKept = {SIGTSTP, SIGCONT, SIGWINCH};
// Signals left as they are: their default action ignores them or stops the
// process, or they cannot be caught.
constexpr std::array<int, 6> kLeftAlone = {SIGCHLD, SIGURG, SIGTTIN, SIGTTOU, SIGSTOP, SIGKILL};

bool Holds(std::span<const int> signals, int signal_number) {
  return std::find(signals.begin(), signals.end(), signal_number) != signals.end();
}

// Whose handler writes to the pipe: those kept, and every signal of the
// system's range, real-time signals included, whose default action ends the
// process and that is no crash.
bool CaughtOnThePipe(int signal_number) {
  if (Holds(kKept, signal_number)) return true;
  return !Holds(kLeftAlone, signal_number) && !Holds(kCrashes, signal_number);
}

// Everything a crash handler reads, set up before the crash.
struct CrashRestore {
  int fd = -1;
  std::string text;  // set before, only read by the handler
  termios modes{};
  bool has_modes = false;
};

struct SignalState {
  int read_fd = -1;
  int write_fd = -1;
  std::array<struct sigaction, NSIG> previous{};
  std::array<bool, NSIG> changed{};
  CrashRestore crash;
};

SignalState g_signals;

extern "C" void NoteSignal(int signal_number) {
  const int saved_errno = errno;
  const char byte = static_cast<char>(signal_number);
  if (write(g_signals.write_fd, &byte, 1) < 0) {
    // A full pipe already holds enough wake-ups.
  }
  errno = saved_errno;
}

// Runs once (the handler is reset to the default on entry): only
// async-signal-safe calls, then the signal again, now with its default action.
extern "C" void RestoreAfterCrash(int signal_number) {
  const CrashRestore& crash = g_signals.crash;
  if (crash.fd >= 0 && !crash.text.empty() &&
      write(crash.fd, crash.text.data(), crash.text.size()) < 0) {
    // Nothing more can be done for the terminal.
  }
  if (crash.has_modes) tcsetattr(crash.fd, TCSANOW, &crash.modes);
  raise(signal_number);
}

void Catch(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  const auto index = static_cast<std::size_t>(signal_number);
  // Signals the C library keeps for itself refuse a handler.
  g_signals.changed[index] = sigaction(signal_number, &action, &g_signals.previous[index]) == 0;
}

void SetDefaultAction(int signal_number) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
}

}  // namespace

bool StartTerminalSignals() {
  StopTerminalSignals();  // a fresh pipe, nothing caught before counts
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  g_signals.read_fd = fds[0];
  g_signals.write_fd = fds[1];
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (Holds(kCrashes, signal_number)) {
      Catch(signal_number, RestoreAfterCrash, static_cast<int>(SA_RESETHAND | SA_NODEFER));
    } else if (CaughtOnThePipe(signal_number)) {
      Catch(signal_number, NoteSignal, SA_RESTART);
    }
  }
  return true;
}

void StopTerminalSignals() {
  if (g_signals.read_fd < 0) return;
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    const auto index = static_cast<std::size_t>(signal_number);
    if (g_signals.changed[index]) sigaction(signal_number, &g_signals.previous[index], nullptr);
  }
  close(g_signals.read_fd);
  close(g_signals.write_fd);
  g_signals = SignalState{};
}

int TerminalSignalFd() { return g_signals.read_fd; }

std::vector<int> TakeTerminalSignals() {
  std::vector<int> signals;
  char bytes[64];
  ssize_t count;
  while (g_signals.read_fd >= 0 && (count = read(g_signals.read_fd, bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < count; ++i) signals.push_back(static_cast<unsigned char>(bytes[i]));
  }
  return signals;
}

void PrepareCrashRestore(int fd, std::string_view text) {
  CrashRestore& crash = g_signals.crash;
  crash.text = text;
  crash.has_modes = tcgetattr(fd, &crash.modes) == 0;
  crash.fd = fd;
}

void StopProcess(StopScope scope) {
  struct sigaction ours {};
  sigaction(SIGTSTP, nullptr, &ours);
  SetDefaultAction(SIGTSTP);
  if (scope == StopScope::kWholeJob) {
    kill(0, SIGTSTP);
  } else {
    raise(SIGTSTP);
  }
  sigaction(SIGTSTP, &ours, nullptr);
}

void EndByDefaultAction(int signal_number) {
  SetDefaultAction(signal_number);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

}  // namespace taviron
