// Starting the probe program (terminal_probe.cpp) in a pseudo-terminal, for
// the terminal host's end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pty_terminal.h"

namespace taviron {

inline PtyOptions ProbeOptions(std::vector<std::string> environment = {}) {
  PtyOptions options;
  options.program = TERMINAL_PROBE;
  options.shown_before = "$ before the run\r\n";
  options.environment = std::move(environment);
  return options;
}

// Starts the probe and waits until it has drawn its screen.
inline void StartProbe(PtyTerminal& terminal, const PtyOptions& options = ProbeOptions()) {
  StartInPty(terminal, options);
  ASSERT_TRUE(WaitForText(terminal, "mouse ")) << ScreenText(terminal);
}

}  // namespace taviron
