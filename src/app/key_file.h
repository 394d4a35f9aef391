// Whole scripts run unattended: with TAVIRON_KEYFILE=PATH every run of the
// program takes the first line of PATH not yet taken as its key script and
// runs headless. The count of lines taken is kept in PATH.taken, read and
// replaced (a new file renamed over it) while the run holds an exclusive lock
// (flock) on PATH, so that concurrent runs never take the same line and a run
// killed at any moment takes its line whole or not at all. A key file written
// anew (modified after the count) starts again at its first line.
#pragma once

#include <string>

namespace taviron {

struct KeyLine {
  std::string keys;
  int number = 0;     // 1-based
  std::string error;  // why no line was taken, or empty
};

// Takes the next line of the key file (its line end, CR LF too, left off).
KeyLine TakeKeyLine(const std::string& path);

// Appends one run's last screen to the file as one write, below a line that
// names the run: its key line, the key file, its arguments and exit code.
// Failures are ignored: the screens are a record for the tester.
void AppendScreenRecord(const std::string& path, const std::string& heading,
                        const std::string& screen);

}  // namespace taviron
