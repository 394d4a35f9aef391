#include "hosts/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace taviron {
namespace {

constexpr std::array<int, 7> kCaught = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,
                                        SIGTSTP, SIGCONT, SIGWINCH};

struct SignalState {
  int read_fd = -1;
  int write_fd = -1;
  std::array<struct sigaction, kCaught.size()> previous{};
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

void Catch(int signal_number, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, previous);
}

}  // namespace

bool StartTerminalSignals() {
  StopTerminalSignals();  // a fresh pipe, nothing caught before counts
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  g_signals.read_fd = fds[0];
  g_signals.write_fd = fds[1];
  for (std::size_t i = 0; i < kCaught.size(); ++i) Catch(kCaught[i], &g_signals.previous[i]);
  return true;
}

void StopTerminalSignals() {
  if (g_signals.read_fd < 0) return;
  for (std::size_t i = 0; i < kCaught.size(); ++i) {
    sigaction(kCaught[i], &g_signals.previous[i], nullptr);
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

void StopProcess() {
  struct sigaction ours {};
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGTSTP, &fallback, &ours);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace taviron
