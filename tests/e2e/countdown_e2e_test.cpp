// --timeout in a pseudo-terminal, in real time: the countdown line shows and
// counts, the choice comes at the right second, the program sleeps between
// the seconds, a key stops the count, and a small terminal keeps the line in
// view.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "menu_fixture.h"
#include "pty_terminal.h"

namespace taviron {
namespace {

using Clock = std::chrono::steady_clock;

bool Shows(const PtyTerminal& terminal, const std::string& text) {
  return ScreenText(terminal).find(text) != std::string::npos;
}

TEST(Countdown, ChoosesTheRememberedEntryAtTheRightSecondAndSleepsMeanwhile) {
  Folder folder;
  folder.Write("demo.mnu", kDemoMenu);
  std::string saved(256, '\0');
  saved[4] = 3;
  folder.Write("demo.sav", saved);
  PtyTerminal terminal;
  const auto start = Clock::now();
  StartInPty(terminal, ProgramOptions(folder, {"--timeout=2", "demo.mnu", "4", "demo.sav"}));
  ASSERT_TRUE(WaitForText(terminal, " F3  Show who you are chosen in 2 s")) << ScreenText(terminal);
  const long cpu_before = CpuTicks(terminal.child);
  ASSERT_TRUE(WaitForText(terminal, " F3  Show who you are chosen in 1 s")) << ScreenText(terminal);
  const auto one_second_left = Clock::now() - start;
  EXPECT_LE(CpuTicks(terminal.child) - cpu_before, 2) << "clock ticks of 10 ms";
  EXPECT_EQ(WaitForExit(terminal), 3);
  const auto ended = Clock::now() - start;
  EXPECT_GE(one_second_left, std::chrono::milliseconds(900));
  EXPECT_GE(ended, std::chrono::milliseconds(2000));
  EXPECT_LE(ended, std::chrono::milliseconds(2800));
  EXPECT_EQ(folder.Read("demo.sav"), saved);
}

TEST(Countdown, AKeyStopsItAndRemovesTheLine) {
  Folder folder;
  folder.Write("demo.mnu", kDemoMenu);
  PtyTerminal terminal;
  StartInPty(terminal, ProgramOptions(folder, {"--timeout=1", "--default=2", "demo.mnu"}));
  ASSERT_TRUE(WaitForText(terminal, " F2  List the files here chosen in 1 s"))
      << ScreenText(terminal);
  PressKey(terminal, VTERM_KEY_DOWN);
  ASSERT_TRUE(PumpUntil(
      terminal, [&] { return !Shows(terminal, " chosen in "); }, 2000));
  Pump(terminal, 1500);
  EXPECT_FALSE(terminal.exit_code) << "chose after the key";
  PressKey(terminal, VTERM_KEY_ENTER);
  EXPECT_EQ(WaitForExit(terminal), 3);
}

// On a terminal smaller than the screen, the line stays in view with the
// menu: the whole of a small menu, and the last entries of a tall one when
// its last entry is highlighted.
TEST(Countdown, TheLineStaysInViewOnASmallTerminal) {
  Folder folder;
  folder.Write("demo.mnu", kDemoMenu);
  std::string tall = "Eighteen entries\n";
  for (int entry = 1; entry <= 18; ++entry) tall += "Entry number " + std::to_string(entry) + "\n";
  folder.Write("tall.mnu", tall);
  const struct {
    std::vector<std::string> arguments;
    std::string line;
    std::string also_shown;
  } kCases[] = {
      {{"--timeout=5", "demo.mnu"}, " F1  Show the date and time chosen in 5 s", "Demo menu"},
      {{"--timeout=5", "--default=18", "tall.mnu"},
       " Entry number 18 chosen in 5 s",
       "\u25BAEntry number 18"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    PtyTerminal terminal;
    PtyOptions options = ProgramOptions(folder, c.arguments);
    options.rows = 15;
    StartInPty(terminal, options);
    ASSERT_TRUE(WaitForText(terminal, c.line)) << ScreenText(terminal);
    EXPECT_TRUE(Shows(terminal, c.also_shown)) << ScreenText(terminal);
    PressKey(terminal, VTERM_KEY_ESCAPE);
    EXPECT_EQ(WaitForExit(terminal), 200);
  }
}

}  // namespace
}  // namespace taviron
