// The signals the terminal host acts on: Ctrl-Break (SIGINT), the ends
// (SIGTERM, SIGHUP, SIGQUIT), suspend and resume (SIGTSTP, SIGCONT) and
// resize (SIGWINCH). The handlers only write the signal's number into a pipe,
// so that a wait in poll() wakes up and the work is done outside them.
#pragma once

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
// Stops the process as the default SIGTSTP action would; returns once it
// was continued, with the handler in place again.
void StopProcess();

}  // namespace taviron
