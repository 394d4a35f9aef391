#include "hosts/terminal/terminal_database.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace taviron {
namespace {

// The flags and strings the writer's choices depend on, as the installed
// terminal database gives them for the terminals the program is tried on.
TEST(TerminalDatabase, ReadsTheFlagsThatChangeWhatIsDrawn) {
  const struct {
    const char* term;
    bool wraps, wrap_delayed, erase_keeps_background, alternate_screen, can_hide_cursor, mouse;
    int colours;
    int attributes_without_colour;
  } kCases[] = {
      {"xterm-256color", true, true, true, true, true, true, 256, 0},
      {"xterm", true, true, true, true, true, true, 8, 0},
      {"screen", true, true, false, true, true, true, 8, 0},
      {"tmux-256color", true, true, false, true, true, true, 256, 0},
      {"rxvt-unicode-256color", true, true, true, true, true, true, 256, 0},
      {"linux", true, true, true, false, true, true, 8, 18},
      {"vt100", true, true, false, false, false, false, 0, 0},
      {"ansi", true, false, false, false, false, false, 8, 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.term);
    TerminalDatabase database;
    ASSERT_EQ(database.Load(c.term, STDOUT_FILENO), "");
    const TerminalCapabilities& capabilities = database.capabilities();
    EXPECT_EQ(capabilities.wraps, c.wraps);
    EXPECT_EQ(capabilities.wrap_delayed, c.wrap_delayed);
    EXPECT_EQ(capabilities.erase_keeps_background, c.erase_keeps_background);
    EXPECT_EQ(!capabilities.enter_alternate.empty(), c.alternate_screen);
    EXPECT_EQ(!capabilities.hide_cursor.empty(), c.can_hide_cursor);
    EXPECT_EQ(capabilities.mouse, c.mouse);
    EXPECT_EQ(capabilities.colours, c.colours);
    EXPECT_EQ(capabilities.attributes_without_colour, c.attributes_without_colour);
    EXPECT_TRUE(capabilities.moves_keep_attributes);
    EXPECT_EQ(ExpandCapability(capabilities.move, 4, 9), "\x1b[5;10H");
  }
}

// vt100's strings carry padding ("$<5>") that a terminal with XON/XOFF flow
// control does not need: none of it is sent. Nor is padding that an entry
// makes mandatory and seconds long sent or waited for, on a terminal with a
// line speed to pad for; "$<" that is no padding stays.
TEST(TerminalDatabase, PaddingIsNeitherSentNorWaitedFor) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const int line = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(line, 0);
  TerminalDatabase database;
  ASSERT_EQ(database.Load("vt100", line), "");
  EXPECT_EQ(database.capabilities().bold, "\x1b[1m");
  EXPECT_EQ(database.capabilities().plain, "\x1b[m\x0f");
  EXPECT_EQ(ExpandCapability(database.capabilities().move, 1, 2), "\x1b[2;3H");
  const struct {
    std::string capability;
    std::string sent;
  } kCases[] = {
      {"\x1b[%p1%dK$<5000/>", "\x1b[3K"},
      {"$<2000*/>\x1b[%p1%dJ$<1.5>", "\x1b[3J"},
      {"\x1b[%p1%dm$<x>$<", "\x1b[3m$<x>$<"},
  };
  const auto start = std::chrono::steady_clock::now();
  for (const auto& c : kCases) EXPECT_EQ(ExpandCapability(c.capability, 3), c.sent);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  close(line);
  close(terminal);
}

TEST(TerminalDatabase, SaysWhyATerminalCannotBeDriven) {
  const struct {
    const char* term;
    const char* reason;
  } kCases[] = {
      {"no-such-terminal", "unknown terminal type \"no-such-terminal\""},
      {"dumb", "terminal type \"dumb\" cannot place the cursor"},
      {"", "TERM is not set, so the terminal cannot be driven"},
      {nullptr, "TERM is not set, so the terminal cannot be driven"},
  };
  for (const auto& c : kCases) {
    TerminalDatabase database;
    EXPECT_EQ(database.Load(c.term, STDOUT_FILENO), c.reason);
  }
}

}  // namespace
}  // namespace taviron
