// Measures one run of a menu program in an 80 x 25 pseudo-terminal whose
// screen libvterm keeps, as a user's terminal would: the time from start to
// the first complete frame (every expected text on the screen), the bytes of
// that frame and of one highlight move (and how many of the latter are escape
// sequences and control characters), the CPU used while waiting for a key,
// the time from the last key to the program's exit, and its peak memory.
// Prints one line of JSON for bench/run_peers.py.
//
//   pty_bench [options] -- program arguments...
//   --scenario session|enter|typeahead|exit
//       session: frame, wait 2 s, Down, then Esc; enter: frame, then Enter;
//       typeahead: frame, then 1000 Down keys and Enter in one write;
//       exit: no keys, the program ends by itself (the floor, /bin/true).
//   --expect TEXT   a text the complete frame shows (repeatable)
//   --leave esc|q   the key that leaves the menu without a choice (session)
//   --stdin FILE, --stdout FILE, --fd3 FILE   redirections of the program
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vterm_feed.h"

namespace taviron {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kQuietMs = 150;  // no output this long: the program waits for a key
constexpr int kFrameTimeoutMs = 10000;
constexpr int kExitTimeoutMs = 3000;  // longer: a key was lost
constexpr int kTypeAheadKeys = 1000;

struct Options {
  std::string scenario = "session";
  std::string leave = "esc";
  std::vector<std::string> expect;
  std::string stdin_file, stdout_file, fd3_file;
  std::vector<char*> command;
};

struct Run {
  int master = -1;
  pid_t pid = -1;
  int pid_fd = -1;  // readable once the program ended
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  std::string output;         // written by the program so far
  std::size_t rendered = 0;   // how much of it libvterm has seen
  std::string keys;         // key bytes libvterm produced, not yet sent
  double keys_sent_at = 0;  // just before the write that sent the last pending key
  bool exited = false;
  double exited_at = 0;  // as soon as the end was seen, before reading more output
  int status = 0;
  rusage usage{};
};

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

[[noreturn]] void Fail(const std::string& why) {
  std::printf("{\"ok\": false, \"error\": \"%s\"}\n", why.c_str());
  std::exit(1);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  const std::pair<std::string_view, std::string Options::*> texts[] = {
      {"--scenario", &Options::scenario},
      {"--leave", &Options::leave},
      {"--stdin", &Options::stdin_file},
      {"--stdout", &Options::stdout_file},
      {"--fd3", &Options::fd3_file}};
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; i += 2) {
    if (i + 1 >= argc) Fail(std::string("no value for ") + argv[i]);
    const std::string_view name = argv[i];
    bool known = name == "--expect";
    if (known) options.expect.emplace_back(argv[i + 1]);
    for (const auto& [option, member] : texts) {
      if (name != option) continue;
      options.*member = argv[i + 1];
      known = true;
    }
    if (!known) Fail("unknown option " + std::string(name));
  }
  for (++i; i < argc; ++i) options.command.push_back(argv[i]);
  if (options.command.empty()) Fail("no program");
  options.command.push_back(nullptr);
  return options;
}

void Redirect(const std::string& file, int fd, int flags) {
  if (file.empty()) return;
  const int opened = ::open(file.c_str(), flags, 0644);
  if (opened < 0 || ::dup2(opened, fd) < 0) ::_exit(126);
  if (opened != fd) ::close(opened);
}

void KeysFromTerminal(const char* bytes, std::size_t length, void* user) {
  static_cast<Run*>(user)->keys.append(bytes, length);
}

void Start(Run& run, const Options& options) {
  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  run.pid = ::forkpty(&run.master, nullptr, nullptr, &size);
  if (run.pid < 0) Fail("forkpty failed");
  if (run.pid == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    Redirect(options.stdin_file, 0, O_RDONLY);
    Redirect(options.stdout_file, 1, O_WRONLY | O_CREAT | O_TRUNC);
    Redirect(options.fd3_file, 3, O_WRONLY | O_CREAT | O_TRUNC);
    ::execvp(options.command[0], options.command.data());
    ::_exit(127);
  }
  run.pid_fd = static_cast<int>(::syscall(SYS_pidfd_open, run.pid, 0));
  if (run.pid_fd < 0) Fail("pidfd_open failed");
  ::fcntl(run.master, F_SETFL, ::fcntl(run.master, F_GETFL) | O_NONBLOCK);
  run.vt = vterm_new(kRows, kColumns);
  vterm_set_utf8(run.vt, 1);
  vterm_output_set_callback(run.vt, KeysFromTerminal, &run);
  run.screen = vterm_obtain_screen(run.vt);
  vterm_screen_enable_altscreen(run.screen, 1);
  vterm_screen_reset(run.screen, 1);
}

void Reap(Run& run) {
  if (run.exited) return;
  run.exited = ::wait4(run.pid, &run.status, WNOHANG, &run.usage) == run.pid;
}

void Render(Run& run) {
  run.rendered += FeedWholeCharacters(run.vt, std::string_view(run.output).substr(run.rendered));
}

// The bytes of escape sequences and control characters among the output: of
// ESC [ ... final, of ESC ] ... BEL or ST (also ESC P, ESC _ and ESC ^), of
// ESC ( and a character set, of ESC and one character, and each control
// byte. The rest is text.
std::uint64_t ControlBytes(std::string_view bytes) {
  std::uint64_t control = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t end = i + 1;
    if (c == 0x1B && end < bytes.size()) {
      const char kind = bytes[end++];
      if (kind == '[') {
        while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
        ++end;
      } else if (kind == ']' || kind == 'P' || kind == '_' || kind == '^') {
        while (end < bytes.size() && bytes[end] != '\a' && bytes[end - 1] != 0x1B) ++end;
        ++end;
      } else if (kind == '(' || kind == ')' || kind == '*' || kind == '+') {
        ++end;
      }
    } else if (c >= 0x20 && c != 0x7F) {
      ++i;
      continue;
    }
    end = std::min(end, bytes.size());
    control += end - i;
    i = end;
  }
  return control;
}

// Sends pending key bytes, reads the program's output into the screen, and
// returns once the deadline passed, or earlier once output arrived (when
// return_on_output) or the program ended. Answers to the program's queries
// (cursor position, device attributes) go back as a terminal's would.
void Pump(Run& run, double deadline, bool return_on_output) {
  while (!run.exited) {
    pollfd fds[2] = {{run.master, POLLIN, 0}, {run.pid_fd, POLLIN, 0}};
    if (!run.keys.empty()) fds[0].events |= POLLOUT;
    const double left = deadline - NowMs();
    if (left <= 0 && run.keys.empty()) return;
    ::poll(fds, 2, left <= 0 ? 0 : static_cast<int>(left) + 1);
    if (fds[1].revents & POLLIN) run.exited_at = NowMs();
    if (fds[0].revents & POLLOUT) {
      const double now = NowMs();
      const ssize_t sent = ::write(run.master, run.keys.data(), run.keys.size());
      if (sent > 0) run.keys.erase(0, static_cast<std::size_t>(sent));
      if (run.keys.empty()) run.keys_sent_at = now;
    }
    bool got_output = false;
    char buffer[65536];
    ssize_t count;
    while ((count = ::read(run.master, buffer, sizeof buffer)) > 0) {
      run.output.append(buffer, static_cast<std::size_t>(count));
      got_output = true;
    }
    Render(run);
    if (fds[1].revents & POLLIN) Reap(run);
    if (got_output && return_on_output) return;
  }
}

// The screen's rows, each character outside ASCII shown as "?".
std::string ScreenRows(const Run& run) {
  std::string text;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(run.screen, {row, column}, &cell);
      const std::uint32_t c = cell.chars[0];
      text += c == 0 ? ' ' : (c < 128 ? static_cast<char>(c) : '?');
    }
    text += '\n';
  }
  return text;
}

bool FrameComplete(const Run& run, const Options& options) {
  const std::string rows = ScreenRows(run);
  for (const std::string& text : options.expect) {
    if (rows.find(text) == std::string::npos) return false;
  }
  return true;
}

// Waits for the first complete frame; its time from the start in ms.
double WaitForFrame(Run& run, const Options& options, double started) {
  const double deadline = started + kFrameTimeoutMs;
  while (!FrameComplete(run, options)) {
    if (run.exited || NowMs() > deadline) {
      std::fprintf(stderr, "%s", ScreenRows(run).c_str());
      Fail(run.exited ? "ended before a complete frame" : "no complete frame");
    }
    Pump(run, deadline, true);
  }
  return NowMs() - started;
}

// Reads output until none came for the quiet time.
void WaitQuiet(Run& run) {
  std::size_t seen = run.output.size();
  do {
    seen = run.output.size();
    Pump(run, NowMs() + kQuietMs, false);
  } while (run.output.size() != seen && !run.exited);
}

// CPU time of all the program's threads so far, in ms.
double CpuMs(const Run& run) {
  double total = 0;
  std::error_code error;
  const std::string tasks = "/proc/" + std::to_string(run.pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream in(task.path() / "schedstat");
    double nanoseconds = 0;
    if (in >> nanoseconds) total += nanoseconds / 1e6;
  }
  return total;
}

void Press(Run& run, VTermKey key) { vterm_keyboard_key(run.vt, key, VTERM_MOD_NONE); }

// Sends what was pressed and waits for the program to end; the time from the
// last key byte written to the end, in ms.
double ExitTime(Run& run) {
  while (!run.keys.empty() && !run.exited) Pump(run, NowMs(), false);
  if (run.exited) Fail("ended before its keys were sent");
  Pump(run, run.keys_sent_at + kExitTimeoutMs, false);
  return run.exited_at - run.keys_sent_at;
}

}  // namespace
}  // namespace taviron

int main(int argc, char** argv) {
  using namespace taviron;
  const Options options = ParseOptions(argc, argv);
  Run run;
  const double started = NowMs();
  Start(run, options);
  double frame_ms = -1, cpu_wait_ms = -1, exit_ms = -1;
  std::uint64_t frame_bytes = 0, move_bytes = 0, move_control_bytes = 0;
  if (options.scenario == "exit") {
    if (!options.expect.empty()) frame_ms = WaitForFrame(run, options, started);
    frame_bytes = run.output.size();
    Pump(run, NowMs() + kFrameTimeoutMs, false);
    exit_ms = run.exited_at - started;
  } else {
    frame_ms = WaitForFrame(run, options, started);
    WaitQuiet(run);
    frame_bytes = run.output.size();
    if (options.scenario == "session") {
      const double cpu_before = CpuMs(run);
      Pump(run, NowMs() + 2000, false);
      cpu_wait_ms = CpuMs(run) - cpu_before;
      Press(run, VTERM_KEY_DOWN);
      const std::size_t before_move = run.output.size();
      WaitQuiet(run);
      const std::string_view move = std::string_view(run.output).substr(before_move);
      move_bytes = move.size();
      move_control_bytes = ControlBytes(move);
      if (options.leave == "q") {
        vterm_keyboard_unichar(run.vt, 'q', VTERM_MOD_NONE);
      } else {
        Press(run, VTERM_KEY_ESCAPE);
      }
    } else if (options.scenario == "typeahead") {
      for (int i = 0; i < kTypeAheadKeys; ++i) Press(run, VTERM_KEY_DOWN);
      Press(run, VTERM_KEY_ENTER);
    } else {
      Press(run, VTERM_KEY_ENTER);
    }
    exit_ms = ExitTime(run);
  }
  Reap(run);
  if (!run.exited) {
    ::kill(run.pid, SIGKILL);
    Fail("did not end");
  }
  const int code = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : 128 + WTERMSIG(run.status);
  std::printf(
      "{\"ok\": true, \"frame_ms\": %.3f, \"frame_bytes\": %llu, \"move_bytes\": %llu, "
      "\"move_control_bytes\": %llu, \"cpu_wait_ms\": %.3f, \"exit_ms\": %.3f, \"rss_kb\": %ld, "
      "\"exit_code\": %d}\n",
      frame_ms, static_cast<unsigned long long>(frame_bytes),
      static_cast<unsigned long long>(move_bytes),
      static_cast<unsigned long long>(move_control_bytes), cpu_wait_ms, exit_ms,
      run.usage.ru_maxrss, code);
  vterm_free(run.vt);
  return 0;
}
