#include "hosts/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace taviron {
namespace {

constexpr std::array<int, 15> kCaught = {SIGINT,  SIGTERM,  SIGHUP,  SIGQUIT,   SIGTSTP,
                                         SIGCONT, SIGWINCH, SIGUSR1, SIGUSR2,   SIGALRM,
                                         SIGPIPE, SIGXCPU,  SIGXFSZ, SIGVTALRM, SIGPROF};
constexpr std::array<int, 5> kCrashes = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything a crash handler reads, set up before the crash.
struct CrashRestore {
  int fd = -1;
  std::array<char, 256> text{};
  std::size_t length = 0;
  termios modes{};
  bool has_modes = false;
};

struct SignalState {
  int read_fd = -1;
  int write_fd = -1;
  std::array<struct sigaction, kCaught.size()> previous{};
  std::array<struct sigaction, kCrashes.size()> previous_crash{};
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
  if (crash.fd >= 0 && crash.length > 0 && write(crash.fd, crash.text.data(), crash.length) < 0) {
    // Nothing more can be done for the terminal.
  }
  if (crash.has_modes) tcsetattr(crash.fd, TCSANOW, &crash.modes);
  raise(signal_number);
}

void Catch(int signal_number, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, previous);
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
  for (std::size_t i = 0; i < kCaught.size(); ++i) {
    Catch(kCaught[i], NoteSignal, SA_RESTART, &g_signals.previous[i]);
  }
  for (std::size_t i = 0; i < kCrashes.size(); ++i) {
    Catch(kCrashes[i], RestoreAfterCrash, static_cast<int>(SA_RESETHAND | SA_NODEFER),
          &g_signals.previous_crash[i]);
  }
  return true;
}

void StopTerminalSignals() {
  if (g_signals.read_fd < 0) return;
  for (std::size_t i = 0; i < kCaught.size(); ++i) {
    sigaction(kCaught[i], &g_signals.previous[i], nullptr);
  }
  for (std::size_t i = 0; i < kCrashes.size(); ++i) {
    sigaction(kCrashes[i], &g_signals.previous_crash[i], nullptr);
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
  crash.length = std::min(text.size(), crash.text.size() - 1);
  std::memcpy(crash.text.data(), text.data(), crash.length);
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
