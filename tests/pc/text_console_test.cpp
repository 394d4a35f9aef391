/*
 * Tests the text console: startup, which takes the mode and attribute from the machine; writing
 * with wrap, scroll and control characters; colour changes on the current attribute; keyboard
 * reads; Ctrl-Break; timed and file waits; and mode setting. Keys come from the MemoryHost script
 * given before Start, or from PushKey. When a wait finds the script exhausted or the host answers
 * End, the program ends by throwing ProgramExit with the exit code, and any exit hook runs first.
 * ScreenSpan, ScreenChar and ScreenAttribute read the screen back using one-based columns and
 * rows.
 */
#include "pc/text_console.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "../run_screen.h"
#include "hosts/memory/memory_host.h"
#include "pc/dos.h"
#include "pc/pc_keys.h"
#include "pc/pc_run.h"
#include "pc/startup.h"
#include "pc_fixture.h"

namespace taviron {
namespace {

class TextConsoleTest : public PcTest {
 protected:
  // The poll waits in the host, whose script has ended: the host asks the
  // program to end, and it ends with 255.
  void ExpectPollWaitsInTheHost() {
    // The script must not already be exhausted, so that the exhaustion seen afterwards can only
    // come from this poll.
    EXPECT_FALSE(host_.script_exhausted());
    try {
      ConsoleKeyWaiting();
      ADD_FAILURE() << "the poll did not wait in the host";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, kScriptExhaustedExitCode);
    }
    EXPECT_TRUE(host_.script_exhausted());
  }
};

TEST_F(TextConsoleTest, StartupTakesModeAndAttributeUnderTheCursor) {
  Start({.video_mode = 3, .rows = 50, .start_attribute = 0x9E});
  // 3 + 256 stands for mode 3 with the small font, reported because the screen has 50 rows rather
  // than 25.
  EXPECT_EQ(TextConsole().startup_mode, 3 + 256);
  EXPECT_EQ(TextConsole().startup_attribute, 0x1E);  // blink bit cleared
  EXPECT_EQ(TextConsole().attribute, 0x1E);
}

TEST_F(TextConsoleTest, StartupReplacesAGraphicsModeByMode3) {
  Start({.video_mode = 0x13});
  // Graphics mode 0x13 is replaced both on the machine and as the mode remembered from startup.
  EXPECT_EQ(Pc().video_mode, 3);
  EXPECT_EQ(TextConsole().startup_mode, 3);
}

TEST_F(TextConsoleTest, WriteWrapsAfterColumn80AndScrollsAtTheBottom) {
  Start();
  // From column 75 of row 25, the characters 012345 fill columns 75–80. The wrap then scrolls the
  // screen, moving them up to row 24 while 6789 lands on row 25.
  ConsoleGoTo(75, 25);
  ConsoleWrite("0123456789");
  EXPECT_EQ(ScreenSpan(75, 80, 24), "012345");
  EXPECT_EQ(ScreenSpan(1, 5, 25), "6789 ");
  EXPECT_EQ(ConsoleColumn(), 5);
  EXPECT_EQ(ConsoleRow(), 25);
}

TEST_F(TextConsoleTest, CarriageReturnLineFeedAndBackspace) {
  Start();
  ConsoleGoTo(1, 3);
  // CR returns to column 1, so X overwrites a. LF moves to row 4 but keeps column 2, where Y goes.
  // The two backspaces take the cursor to column 1, where Z is written.
  ConsoleWrite("abc\rX\nY\b\bZ");
  EXPECT_EQ(ScreenSpan(1, 3, 3), "Xbc");
  EXPECT_EQ(ScreenSpan(1, 3, 4), "ZY ");  // LF keeps the column; BS stops at column 1
  ConsoleGoTo(1, 5);
  // A backspace at column 1 stays there, and BEL rings the bell instead of printing anything.
  ConsoleWrite("\b\x07");
  EXPECT_EQ(ConsoleColumn(), 1);
  EXPECT_EQ(Pc().bells, 1u);
}

TEST_F(TextConsoleTest, ClearLineEndAndGoToOffScreenIgnored) {
  Start({.start_attribute = 0x1F});
  ConsoleGoTo(1, 2);
  ConsoleWrite(std::string(80, 'x'));
  ConsoleGoTo(41, 2);
  TextConsole().attribute = 0x4E;
  ConsoleClearLineEnd();
  // The clear runs from column 41 to 80 in the current attribute 0x4E, so column 40 keeps the 0x1F
  // it was written with.
  EXPECT_EQ(ScreenSpan(39, 42, 2), "xx  ");
  EXPECT_EQ(ScreenAttribute(80, 2), 0x4E);
  EXPECT_EQ(ScreenAttribute(40, 2), 0x1F);
  ConsoleGoTo(81, 2);
  // Both positions are off screen, so both calls are ignored and the cursor stays at 41,2.
  ConsoleGoTo(1, 26);
  EXPECT_EQ(ConsoleColumn(), 41);
  EXPECT_EQ(ConsoleRow(), 2);
}

TEST_F(TextConsoleTest, ColourOperations) {
  Start();
  TextConsole().attribute = 0x17;
  ConsoleForeground(14);
  EXPECT_EQ(TextConsole().attribute, 0x1E);
  ConsoleForeground(20);  // above 15: low nibble with blink
  EXPECT_EQ(TextConsole().attribute, 0x84);
  ConsoleBackground(12);  // only the low 3 bits count
  EXPECT_EQ(TextConsole().attribute, 0xC4);
  // ConsoleBright sets bit 3 of the foreground (0xC4 becomes 0xCC), and ConsoleDim clears it
  // again.
  ConsoleBright();
  EXPECT_EQ(TextConsole().attribute, 0xCC);
  ConsoleDim();
  EXPECT_EQ(TextConsole().attribute, 0xC4);
}

TEST_F(TextConsoleTest, ExtendedKeysComeAsZeroThenScanCode) {
  host_.Press(kUpStroke).Type("a");
  Start();
  // An extended key reads as 0 first, and the key is still waiting until the second read returns
  // its scan code.
  EXPECT_EQ(ConsoleGetChar(), 0);
  EXPECT_TRUE(ConsoleKeyWaiting());
  EXPECT_EQ(ConsoleGetChar(), kScanUp);
  EXPECT_EQ(ConsoleGetChar(), 'a');
}

TEST_F(TextConsoleTest, KeyWaitingDoesNotConsumeAndBlocksOnlyWhenSpinning) {
  Start();
  PushKey(Pc(), CharacterKey('q'));
  EXPECT_TRUE(ConsoleKeyWaiting());
  EXPECT_TRUE(ConsoleKeyWaiting());
  EXPECT_EQ(ConsoleGetChar(), 'q');
  EXPECT_FALSE(ConsoleKeyWaiting());  // first empty poll returns at once
  ExpectPollWaitsInTheHost();         // the second one waits
}

TEST_F(TextConsoleTest, OutputBetweenPollsKeepsTheNextPollFromBlocking) {
  Start();
  EXPECT_FALSE(ConsoleKeyWaiting());
  ConsoleWrite("prompt");  // a prompt drawn after a poll: the program is not spinning
  EXPECT_FALSE(ConsoleKeyWaiting());
  ExpectPollWaitsInTheHost();
}

TEST_F(TextConsoleTest, CtrlBreakWritesCaretCAndEndsWith255) {
  // The script holds x, y and then the break, so both letters are read before the program ends.
  host_.Type("xy").Break();
  Start();
  ConsoleGoTo(1, 4);
  EXPECT_EQ(ConsoleGetChar(), 'x');
  try {
    EXPECT_EQ(ConsoleGetChar(), 'y');  // the break arrives after it
    ConsoleGetChar();
    FAIL() << "Ctrl-Break did not end the program";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
  // ^C is written at the cursor and followed by a new line, so the row becomes 5. The pending keys
  // are discarded.
  EXPECT_EQ(ScreenSpan(1, 2, 4), "^C");
  EXPECT_EQ(ConsoleRow(), 5);
  EXPECT_TRUE(Pc().keyboard.empty());
}

TEST_F(TextConsoleTest, CtrlBreakIsAlsoSeenByWrite) {
  Start();
  SignalBreak(Pc());
  // A pending break ends the program at the next write, and ^C is printed instead of the text.
  EXPECT_THROW(ConsoleWrite("text"), ProgramExit);
  EXPECT_EQ(ScreenSpan(1, 4, 1), "^C  ");
}

// A host whose world ends the program (a signal, a hang-up) at every wait.
class EndingHost : public MemoryHost {
 public:
  WaitResult Wait(Machine&, std::optional<std::uint64_t>) override {
    ++waits;
    // Every wait ends the run with the host's code 143.
    return WaitResult::End(143);
  }
  WaitResult WaitForFile(Machine&, WaitableFile) override {
    ++waits;
    return WaitResult::End(143);
  }
  int waits = 0;
};

int g_exit_hook_runs = 0;
void CountExitHookRun() { ++g_exit_hook_runs; }

TEST(TextConsoleEnd, AnEndTheHostAsksForEndsTheProgramThroughTheExitHooks) {
  const std::pair<const char*, void (*)()> kWaits[] = {
      {"get char", [] { ConsoleGetChar(); }},
      {"key waiting", [] { ConsoleKeyWaiting(); }},
      {"timed wait", [] { ConsoleWait(100); }},
      {"file wait", [] { ConsoleWaitForFile({}); }},
  };
  // Each wait kind runs on its own machine. The exit hook must run exactly once, and the host must
  // be asked exactly once.
  for (const auto& [name, wait] : kWaits) {
    SCOPED_TRACE(name);
    EndingHost host;
    const PcRun run;
    StartPc(host, {});
    g_exit_hook_runs = 0;
    SetExitHook(CountExitHookRun);
    try {
      wait();
      ADD_FAILURE() << "the program went on after the host asked for its end";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, 143);
    }
    EXPECT_EQ(g_exit_hook_runs, 1);
    EXPECT_EQ(host.waits, 1);
  }
}

// A host whose file waits deliver a key typed meanwhile, then Ctrl-Break.
class TypingWhileAFileWaitsHost : public MemoryHost {
 public:
  WaitResult WaitForFile(Machine& machine, WaitableFile) override {
    // The first file wait pushes Enter and returns with the key kept. The second signals a break,
    // which ends the program with 255 after ^C.
    if (++file_waits == 1) {
      PushKey(machine, kEnterStroke);
    } else {
      SignalBreak(machine);
    }
    return WaitResult::Input();
  }
  int file_waits = 0;
};

TEST(TextConsoleFileWait, KeysTypedMeanwhileAreKeptAndCtrlBreakEndsTheProgram) {
  TypingWhileAFileWaitsHost host;
  const PcRun run;
  StartPc(host, {});
  ConsoleWaitForFile({});
  EXPECT_EQ(Pc().keyboard.size(), 1u);
  try {
    ConsoleWaitForFile({});
    ADD_FAILURE() << "Ctrl-Break did not end the program";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
  EXPECT_EQ(ScreenSpan(1, 2, 1), "^C");
}

TEST_F(TextConsoleTest, WaitAdvancesTheClockWithoutConsumingKeys) {
  Start();
  PushKey(Pc(), kEnterStroke);
  const auto before = host_.Now();
  ConsoleWait(150);
  // ConsoleWait(150) moves the host clock on by exactly 150, and ConsoleWait(0) does not move it.
  // The pending Enter key, 13, is still read afterwards.
  EXPECT_EQ(host_.Now() - before, 150u);
  ConsoleWait(0);
  EXPECT_EQ(host_.Now() - before, 150u);
  EXPECT_EQ(ConsoleGetChar(), 13);
}

TEST_F(TextConsoleTest, SetModeWithSmallFontGivesRowsByAdapter) {
  const struct {
    Adapter adapter;
    std::uint16_t mode;
    int rows;
    std::uint8_t bios_mode;
  } cases[] = {
      {Adapter::kVga, 3 + 256, 50, 3}, {Adapter::kEga, 3 + 256, 43, 3},
      {Adapter::kVga, 3, 25, 3},       {Adapter::kVga, 0x13, 25, 3},
      {Adapter::kMda, 7, 25, 7},       {Adapter::kVga, 2 + 256, 50, 2},
  };
  // Adding 256 asks for the small font, giving 50 rows on VGA and 43 on EGA, while a plain mode
  // gives 25 rows. Graphics mode 0x13 is set as mode 3, and MDA stays in mode 7. In every case the
  // screen is cleared in the start attribute and the cursor goes home.
  for (const auto& c : cases) {
    Start({.adapter = c.adapter, .video_mode = c.bios_mode, .start_attribute = 0x1E});
    ConsoleWrite("text");
    ConsoleSetMode(c.mode);
    EXPECT_EQ(Pc().bios_rows_minus_one + 1, c.rows) << c.mode;
    EXPECT_EQ(Pc().video_mode, c.bios_mode) << c.mode;
    EXPECT_EQ(ScreenChar(1, 1), ' ');
    EXPECT_EQ(ScreenAttribute(1, 1), 0x1E);
    EXPECT_EQ(ConsoleRow(), 1);
  }
}

}  // namespace
}  // namespace taviron
