/*
 * Runs a program on a pseudo-terminal and renders what it writes into a libvterm screen that tests
 * read back. StartInPty builds the emulator, then forkpty splits off a child that goes through
 * RunInSession, while the parent keeps the master descriptor. Pump and PumpUntil poll the master
 * in slices of at most 10 ms, feed newly read bytes to the emulator and reap the child. Input
 * flows the other way: keys and mouse actions given to libvterm come back through SendToProgram
 * and are written to the master. Several functions read /proc to find the program under the shell
 * and its state and CPU time.
 */
#include "pty_terminal.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "pc/cp437.h"
#include "vterm_feed.h"

namespace taviron {
namespace {

using Clock = std::chrono::steady_clock;

// Output callback of libvterm and the path for typed bytes: write may take only part of the bytes,
// so it loops; on an error or a zero write the rest is dropped.
void SendToProgram(const char* bytes, std::size_t length, void* user) {
  auto* terminal = static_cast<PtyTerminal*>(user);
  while (length > 0) {
    const ssize_t written = write(terminal->master, bytes, length);
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Records the modes tests inspect; libvterm reports other properties too, which are ignored, and
// returning 1 tells it the property was taken.
int NoteProperty(VTermProp property, VTermValue* value, void* user) {
  auto* terminal = static_cast<PtyTerminal*>(user);
  if (property == VTERM_PROP_CURSORVISIBLE) terminal->cursor_visible = value->boolean != 0;
  if (property == VTERM_PROP_ALTSCREEN) terminal->alternate_screen = value->boolean != 0;
  if (property == VTERM_PROP_MOUSE) terminal->mouse_mode = value->number;
  if (property == VTERM_PROP_CURSORSHAPE) terminal->cursor_shape = value->number;
  return 1;
}

// Only settermprop is set; libvterm's other screen callbacks stay null.
const VTermScreenCallbacks kCallbacks = {.settermprop = NoteProperty};

// The environment: a plain one, changed by the test's entries. "NAME=value"
// sets, a bare "NAME" removes.
std::vector<std::string> ProgramEnvironment(const std::vector<std::string>& changes) {
  // HOME comes from the test's own environment, "/" when it has none.
  const char* home = std::getenv("HOME");
  std::vector<std::string> environment = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                          "PATH=/usr/bin:/bin",
                                          std::string("HOME=") + (home ? home : "/")};
  for (const std::string& change : changes) {
    // The name is the text before the first '=', for "NAME=value" and bare "NAME" alike; every
    // "NAME=" entry goes, so "TERM=vt100" replaces TERM instead of adding a second one.
    const std::string name = change.substr(0, change.find('='));
    std::erase_if(environment, [&name](const std::string& entry) {
      return entry.compare(0, name.size() + 1, name + "=") == 0;
    });
    if (change.find('=') != std::string::npos) environment.push_back(change);
  }
  return environment;
}

// The pointers point into the strings, so they hold only while the strings live unchanged; the
// trailing null ends the list, as execve needs.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// An empty name leaves the descriptor as it was, that is the terminal; when open fails the target
// is also left as it was.
void Redirect(const std::string& file, int flags, int target) {
  if (file.empty()) return;
  const int fd = open(file.c_str(), flags, 0644);
  if (fd >= 0) dup2(fd, target);
}

// In the terminal's session: runs the program, directly or as a job of a
// small shell that waits for it and ends as it ended.
[[noreturn]] void RunInSession(const PtyOptions& options, char** argv, char** envp) {
  // Runs in the forkpty child, the session leader with the pty as its controlling terminal and
  // standard streams; exit code 126 when the directory cannot be entered, 127 when exec fails.
  if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
  Redirect(options.stdin_file, O_RDONLY, STDIN_FILENO);
  Redirect(options.stdout_file, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
  Redirect(options.stderr_file, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
  if (options.job == JobControl::kSessionLeader) {
    execve(argv[0], argv, envp);
    _exit(127);
  }
  const bool foreground = options.job == JobControl::kForegroundJob;
  // tcsetpgrp from a process outside the foreground group raises SIGTTOU, so the shell and the job
  // (until just before exec) ignore it; the shell and the job both call setpgid and tcsetpgrp, so
  // the job is in place whichever of them runs first.
  signal(SIGTTOU, SIG_IGN);
  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    if (foreground) tcsetpgrp(STDERR_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    execve(argv[0], argv, envp);
    _exit(127);
  }
  setpgid(job, job);
  if (foreground) tcsetpgrp(STDERR_FILENO, job);
  int status = 0;
  // The wait is retried when a signal interrupts it; the shell then ends as its job did, e.g. a
  // job killed by signal 9 gives 137.
  while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

// Does not block; nothing happens once an exit code is known or when there is no child.
void ReapChild(PtyTerminal& terminal) {
  if (terminal.exit_code || terminal.child < 0) return;
  int status = 0;
  if (waitpid(terminal.child, &status, WNOHANG) != terminal.child) return;
  terminal.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads what is there, waiting at most the timeout for the first bytes.
void ReadOutput(PtyTerminal& terminal, int timeout) {
  // One read of at most 4096 bytes per call, so longer output takes several calls.
  pollfd watched = {terminal.master, POLLIN, 0};
  if (poll(&watched, 1, timeout) <= 0 || (watched.revents & POLLIN) == 0) return;
  char chunk[4096];
  const ssize_t count = read(terminal.master, chunk, sizeof chunk);
  if (count <= 0) return;
  terminal.output.append(chunk, static_cast<std::size_t>(count));
  // Only bytes past rendered go to the emulator; in UTF-8 mode rendered grows by the count
  // FeedWholeCharacters reports, so bytes it does not take stay in output for the next call.
  const std::string_view unseen = std::string_view(terminal.output).substr(terminal.rendered);
  if (terminal.utf8) {
    terminal.rendered += FeedWholeCharacters(terminal.vt, unseen);
  } else {
    vterm_input_write(terminal.vt, unseen.data(), unseen.size());
    terminal.rendered += unseen.size();
  }
}

// Milliseconds left, never below 0, as poll's timeout.
int Remaining(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
}

// -1 for the default colour, the palette index for an indexed colour, -2 for any other colour.
int ColourIndex(const VTermColor& colour, bool default_colour) {
  if (default_colour) return -1;
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
}

// The fields after the process name, or nothing once the process is gone (a
// read of a vanished process fails, which a C stream reports as no bytes).
std::string StatFields(pid_t pid) {
  // The process name is in parentheses and may itself hold spaces or ')', so the last ')' marks
  // its end; skipping ") " leaves the state letter first, then the parent pid.
  std::string text(1024, '\0');
  std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (file == nullptr) return {};
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  const std::size_t end_of_name = text.rfind(')');
  return end_of_name == std::string::npos ? std::string() : text.substr(end_of_name + 2);
}

}  // namespace

// ProgramPid must run while the child lives, because once it dies its child gets another parent
// and no longer matches; the program is killed before the child, which is then reaped.
PtyTerminal::~PtyTerminal() {
  if (child > 0 && !exit_code) {
    const pid_t program = ProgramPid(*this);
    if (program != child) kill(program, SIGKILL);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  if (master >= 0) close(master);
  if (vt != nullptr) vterm_free(vt);
}

void StartInPty(PtyTerminal& terminal, const PtyOptions& options) {
  // The emulator gets the pty's size; shown_before goes only to the emulator, never to the
  // program, so the screen starts as if earlier output were there.
  terminal.vt = vterm_new(options.rows, options.columns);
  terminal.utf8 = options.utf8;
  vterm_set_utf8(terminal.vt, options.utf8 ? 1 : 0);
  vterm_output_set_callback(terminal.vt, SendToProgram, &terminal);
  terminal.screen = vterm_obtain_screen(terminal.vt);
  vterm_screen_set_callbacks(terminal.screen, &kCallbacks, &terminal);
  vterm_screen_enable_altscreen(terminal.screen, 1);
  vterm_screen_reset(terminal.screen, 1);
  vterm_input_write(terminal.vt, options.shown_before.data(), options.shown_before.size());

  std::vector<std::string> arguments = {options.program};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> environment = ProgramEnvironment(options.environment);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  // The window size is set on the pty before the child runs, so the program sees it from its
  // start.
  terminal.child = forkpty(&terminal.master, nullptr, nullptr, &size);
  if (terminal.child == 0) RunInSession(options, argv.data(), envp.data());
  Type(terminal, options.typed_ahead);  // the child is still on its way to the program
}

// At least one read even for 0 ms; waits of at most 10 ms keep the child's exit noticed promptly.
void Pump(PtyTerminal& terminal, int milliseconds) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  do {
    ReadOutput(terminal, std::min(Remaining(deadline), 10));
    ReapChild(terminal);
  } while (Remaining(deadline) > 0);
}

// The condition is checked before each read, so one that already holds returns true without
// reading anything.
bool PumpUntil(PtyTerminal& terminal, const std::function<bool()>& condition,
               int timeout_milliseconds) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_milliseconds);
  while (!condition()) {
    if (Remaining(deadline) == 0) return false;
    ReadOutput(terminal, std::min(Remaining(deadline), 10));
    ReapChild(terminal);
  }
  return true;
}

// Rows are joined with "\n", so text broken over the end of a row is not found.
bool WaitForText(PtyTerminal& terminal, std::string_view text, int timeout_milliseconds) {
  return PumpUntil(
      terminal, [&] { return ScreenText(terminal).find(text) != std::string::npos; },
      timeout_milliseconds);
}

// After the exit, 20 ms more collect output the program left in the pty before it ended.
std::optional<int> WaitForExit(PtyTerminal& terminal, int timeout_milliseconds) {
  PumpUntil(
      terminal, [&] { return terminal.exit_code.has_value(); }, timeout_milliseconds);
  if (terminal.exit_code) Pump(terminal, 20);  // the last output, if any is left
  return terminal.exit_code;
}

// Sent as raw bytes, with no encoding by the emulator.
void Type(PtyTerminal& terminal, std::string_view bytes) {
  SendToProgram(bytes.data(), bytes.size(), &terminal);
}

// libvterm encodes the key for its current modes and hands the bytes to SendToProgram.
void PressKey(PtyTerminal& terminal, VTermKey key, VTermModifier modifiers) {
  vterm_keyboard_key(terminal.vt, key, modifiers);
}

bool ResizeTerminal(PtyTerminal& terminal, int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  vterm_set_size(terminal.vt, rows, columns);
  // Changing the pty's size makes the kernel send SIGWINCH to the terminal's foreground process
  // group.
  return ioctl(terminal.master, TIOCSWINSZ, &size) == 0;
}

void MoveMouseTo(PtyTerminal& terminal, int row, int column) {
  vterm_mouse_move(terminal.vt, row, column, VTERM_MOD_NONE);
}

void ClickMouse(PtyTerminal& terminal, int button) {
  vterm_mouse_button(terminal.vt, button, true, VTERM_MOD_NONE);
  // Buttons 4 and 5 (the wheel) get a press only; others a press and a release.
  if (button < 4) vterm_mouse_button(terminal.vt, button, false, VTERM_MOD_NONE);
}

// Waits for the text first, for up to the default 5 seconds.
std::optional<VTermPos> FindText(PtyTerminal& terminal, std::string_view text) {
  if (!WaitForText(terminal, text)) return std::nullopt;
  int rows = 0;
  int columns = 0;
  vterm_get_size(terminal.vt, &rows, &columns);
  for (int row = 0; row < rows; ++row) {
    std::vector<std::size_t> starts;  // where each column's text starts in the row's text
    const std::string shown = RowText(terminal, row, &starts);
    const std::size_t at = shown.find(text);
    if (at == std::string::npos) continue;
    // starts maps each column to its byte offset in the row text; e.g. with "é" in column 0,
    // column 1 starts at byte 2, so text found at byte 2 is at column 1.
    const auto column = std::find(starts.begin(), starts.end(), at) - starts.begin();
    return VTermPos{row, static_cast<int>(column)};
  }
  return std::nullopt;
}

bool PointAtText(PtyTerminal& terminal, std::string_view text) {
  const std::optional<VTermPos> cell = FindText(terminal, text);
  if (!cell) return false;
  MoveMouseTo(terminal, cell->row, cell->col);
  // 30 ms of pumping lets the program react to the move before the caller checks.
  Pump(terminal, 30);
  return true;
}

std::string RowText(const PtyTerminal& terminal, int row, std::vector<std::size_t>* starts) {
  // The right half of a wide character adds no text, and an empty cell (no character) is shown as
  // a space, so the row keeps its trailing blanks.
  constexpr std::uint32_t kCoveredByWide = 0xFFFFFFFF;  // libvterm's right half of a wide character
  int rows = 0;
  int columns = 0;
  vterm_get_size(terminal.vt, &rows, &columns);
  std::string text;
  for (int column = 0; column < columns; ++column) {
    if (starts != nullptr) starts->push_back(text.size());
    const VTermScreenCell cell = CellAt(terminal, row, column);
    if (cell.chars[0] == kCoveredByWide) continue;
    AppendUtf8(text, cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]));
  }
  return text;
}

std::string ScreenText(const PtyTerminal& terminal) {
  int rows = 0;
  int columns = 0;
  vterm_get_size(terminal.vt, &rows, &columns);
  std::string text;
  for (int row = 0; row < rows; ++row) text += RowText(terminal, row) + "\n";
  return text;
}

VTermScreenCell CellAt(const PtyTerminal& terminal, int row, int column) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(terminal.screen, VTermPos{row, column}, &cell);
  return cell;
}

int ForegroundIndex(const VTermScreenCell& cell) {
  return ColourIndex(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
}

int BackgroundIndex(const VTermScreenCell& cell) {
  return ColourIndex(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
}

VTermPos CursorPosition(const PtyTerminal& terminal) {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal.vt), &position);
  return position;
}

DetachedRun RunWithoutTerminal(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment) {
  // The environment is used exactly as given, not built by ProgramEnvironment.
  std::vector<std::string> argument_texts = {program};
  argument_texts.insert(argument_texts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment_texts = environment;
  std::vector<char*> argv = Pointers(argument_texts);
  std::vector<char*> envp = Pointers(environment_texts);
  int output_pipe[2];
  int error_pipe[2];
  // When a pipe cannot be made, the result is the default run, with exit code -1.
  if (pipe(output_pipe) != 0) return {};
  if (pipe(error_pipe) != 0) return {};
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // A new session has no controlling terminal, so the program runs detached from any terminal.
    setsid();
    Redirect("/dev/null", O_RDONLY, STDIN_FILENO);
    dup2(output_pipe[1], STDOUT_FILENO);
    dup2(error_pipe[1], STDERR_FILENO);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // The parent closes its copies of the write ends, so a read of 0 means end of file; the loop
  // ends once both pipes reach it, and poll skips descriptors set to -1.
  close(output_pipe[1]);
  close(error_pipe[1]);
  DetachedRun run;
  pollfd outputs[2] = {{output_pipe[0], POLLIN, 0}, {error_pipe[0], POLLIN, 0}};
  std::string* texts[2] = {&run.standard_output, &run.standard_error};
  while (outputs[0].fd >= 0 || outputs[1].fd >= 0) {
    if (poll(outputs, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (outputs[i].revents == 0) continue;
      char chunk[256];
      const ssize_t count = read(outputs[i].fd, chunk, sizeof chunk);
      if (count > 0) {
        texts[i]->append(chunk, static_cast<std::size_t>(count));
      } else {
        close(outputs[i].fd);
        outputs[i].fd = -1;
      }
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A program ended by a signal gives -1 here, unlike the 128 + n of the pty runs.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.milliseconds = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
  return run;
}

// Entries whose names are not numbers give 0 from atoi and are skipped; the last process found
// whose parent is the child wins, and with none the child itself is returned.
pid_t ProgramPid(const PtyTerminal& terminal) {
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return terminal.child;
  pid_t found = terminal.child;
  while (const dirent* entry = readdir(processes)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    std::istringstream fields(StatFields(pid));
    std::string state;
    pid_t parent = 0;
    if (fields >> state >> parent && parent == terminal.child) found = pid;
  }
  closedir(processes);
  return found;
}

long CpuTicks(pid_t pid) {
  std::istringstream fields(StatFields(pid));
  std::string field;
  long user = 0;
  long system = 0;
  // After the name, fields are counted from 3 (the state); skipping fields 3 to 13 leaves user
  // time (14) and system time (15); a vanished process gives 0.
  for (int index = 3; index < 14 && fields >> field; ++index) {
  }
  fields >> user >> system;
  return user + system;
}

char ProcessState(pid_t pid) {
  const std::string fields = StatFields(pid);
  // '?' once the process is gone.
  return fields.empty() ? '?' : fields[0];
}

}  // namespace taviron
