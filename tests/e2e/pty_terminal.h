// A real pseudo-terminal for end-to-end tests: starts a program on it and
// renders what the program writes with an in-process terminal emulator
// (libvterm, as xterm would show it), so that tests read back cells,
// colours, the cursor and the terminal's modes, and send keys and mouse
// actions the way a terminal sends them.
#pragma once

#include <sys/types.h>
#include <vterm.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taviron {

// How the program is started in the terminal's session.
enum class JobControl : std::uint8_t {
  kSessionLeader,  // the program is the session's first process
  kForegroundJob,  // started by a small shell as its foreground job
  kBackgroundJob,  // started by that shell in the background
};

struct PtyOptions {
  std::string program;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;  // added to TERM, LANG, PATH and HOME
  std::string directory;                 // working directory; empty: the test's
  int rows = 25;
  int columns = 80;
  std::string shown_before;  // what the terminal shows when the program starts
  std::string typed_ahead;   // typed before the program starts, while the terminal is cooked
  std::string stdin_file;    // empty: the terminal
  std::string stdout_file;
  std::string stderr_file;
  JobControl job = JobControl::kSessionLeader;
  bool utf8 = true;  // false: the terminal takes each byte as a character, 80h-9Fh as controls
};

struct PtyTerminal {
  PtyTerminal() = default;
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;
  ~PtyTerminal();  // ends a program still running

  int master = -1;
  pid_t child = -1;  // the program, or the small shell that started it
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  std::string output;        // every byte the program wrote to the terminal
  std::size_t rendered = 0;  // how many of them the emulator has seen
  bool utf8 = true;
  std::optional<int> exit_code;  // 128 + n for a program ended by signal n
  bool cursor_visible = true;
  int cursor_shape = 0;  // VTERM_PROP_CURSORSHAPE_*, 0 before the program sets one
  bool alternate_screen = false;
  int mouse_mode = 0;  // VTERM_PROP_MOUSE_*
};

void StartInPty(PtyTerminal& terminal, const PtyOptions& options);

// Renders what the program wrote during the next milliseconds.
void Pump(PtyTerminal& terminal, int milliseconds);
// Renders output until the condition holds; false after the timeout.
bool PumpUntil(PtyTerminal& terminal, const std::function<bool()>& condition,
               int timeout_milliseconds = 5000);
bool WaitForText(PtyTerminal& terminal, std::string_view text, int timeout_milliseconds = 5000);
// Waits for the program to end; its exit code, or none after the timeout.
std::optional<int> WaitForExit(PtyTerminal& terminal, int timeout_milliseconds = 5000);

// The terminal takes a new size, as when its window is resized: the program
// is told (SIGWINCH). False when the pseudo-terminal refused it.
bool ResizeTerminal(PtyTerminal& terminal, int rows, int columns);

// Input as the terminal sends it.
void Type(PtyTerminal& terminal, std::string_view bytes);
void PressKey(PtyTerminal& terminal, VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
void MoveMouseTo(PtyTerminal& terminal, int row, int column);  // 0-based cells
void ClickMouse(PtyTerminal& terminal, int button);            // 1 left, 3 right, 4/5 wheel
// The first cell that shows the text, once it shows; none when it never does.
std::optional<VTermPos> FindText(PtyTerminal& terminal, std::string_view text);
// Points the mouse at the first cell that shows the text, once it shows;
// false when it never does.
bool PointAtText(PtyTerminal& terminal, std::string_view text);

// The screen as shown: a row's text (UTF-8, trailing blanks kept), every row,
// one cell.
std::string RowText(const PtyTerminal& terminal, int row);
std::string ScreenText(const PtyTerminal& terminal);
VTermScreenCell CellAt(const PtyTerminal& terminal, int row, int column);
// Colour index of a cell's foreground or background; -1 for the default.
int ForegroundIndex(const VTermScreenCell& cell);
int BackgroundIndex(const VTermScreenCell& cell);
VTermPos CursorPosition(const PtyTerminal& terminal);

// A run with no controlling terminal (as from cron or a service): standard
// input /dev/null, standard output and error captured.
struct DetachedRun {
  int exit_code = -1;
  std::string standard_output;
  std::string standard_error;
  int milliseconds = 0;
};
DetachedRun RunWithoutTerminal(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment);

// The process the program runs in (under a small shell: its child).
pid_t ProgramPid(const PtyTerminal& terminal);
// CPU time the process used, in clock ticks.
long CpuTicks(pid_t pid);
// The process's state letter from /proc ('S' sleeping, 'T' stopped, ...).
char ProcessState(pid_t pid);

}  // namespace taviron
