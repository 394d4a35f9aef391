// What every end of a program on the test terminal must leave: the terminal
// as it was before, its modes and what it shows.
#pragma once

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "pty_terminal.h"

namespace taviron {

// The modes every new pseudo-terminal starts with, as the program found them.
inline termios FreshTerminalModes() {
  int master = -1;
  int slave = -1;
  termios modes{};
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    tcgetattr(master, &modes);
    close(master);
    close(slave);
  }
  return modes;
}

// True once the program switched the terminal to raw mode: it took it over.
inline bool TerminalIsRaw(const PtyTerminal& terminal) {
  termios modes{};
  return tcgetattr(terminal.master, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
}

// The screen from before the program (its first row "$ before the run"),
// the cursor shown, mouse reports off and the modes as they were.
inline void ExpectTerminalRestored(PtyTerminal& terminal, const termios& before) {
  EXPECT_FALSE(terminal.alternate_screen);
  EXPECT_TRUE(terminal.cursor_visible);
  EXPECT_EQ(terminal.mouse_mode, 0);
  EXPECT_EQ(RowText(terminal, 0).substr(0, 15), "$ before the ru");
  termios after{};
  ASSERT_EQ(tcgetattr(terminal.master, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

}  // namespace taviron
