// The signals the terminal host acts on: Ctrl-Break (SIGINT), suspend and
// resume (SIGTSTP, SIGCONT), resize (SIGWINCH), and every other signal of the
// system's range whose default action ends the process (SIGTERM, SIGHUP,
// SIGQUIT, SIGIO, SIGPWR, the real-time signals ...). Their handlers only
// write the signal's number into a pipe, so that a wait in poll() wakes up
// and the work is done outside them. A crash (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, SIGTRAP, SIGSYS) cannot wait for that: its handler writes
// a restore text prepared beforehand to the terminal, puts the terminal modes
// back and lets the signal's default action end the process. SIGCHLD,
// SIGURG and the other stop signals keep their default actions.
#pragma once

#include <string_view>
#include <vector>

namespace taviron {

// Catches the signals on a new pipe: nothing caught before counts. False
// when no pipe could be made.
bool StartTerminalSignals();
// Puts back the handlers that were in place before, and closes the pipe.
void StopTerminalSignals();
// The pipe's end to poll; -1 when not started.
int TerminalSignalFd();
// The signals caught since the last call, in order.
std::vector<int> TakeTerminalSignals();

// What a crash writes to the terminal (fd) before the process ends, and the
// terminal modes it puts back (those of fd now, before the program changes
// them). An empty text writes nothing.
void PrepareCrashRestore(int fd, std::string_view text);

// What a suspend stops: the whole job (the process group, as a Ctrl-Z that
// the terminal turned into a signal would, so that a script around the
// program stops too and the shell gets its prompt back), or the process
// alone (a SIGTSTP sent to it, which the rest of its job did not get).
enum class StopScope : bool { kProcess, kWholeJob };

// Stops as the default SIGTSTP action would; returns once the process was
// continued, with the handler in place again.
void StopProcess(StopScope scope);

// Ends the process by the signal's default action, so that its parent sees
// it ended by that signal; exits with 128 + the signal where the action
// would not end it.
[[noreturn]] void EndByDefaultAction(int signal_number);

}  // namespace taviron
