// The terminal host over a whole session, through the probe program: what
// stays on the terminal after the end, fatal reports, no usable terminal,
// background start, suspend and resume, hang-up, resize, terminal sizes,
// redirected input and output, and the cost of waiting.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "pc/cp437.h"
#include "probe_run.h"
#include "pty_terminal.h"

namespace taviron {
namespace {

// Builds the UTF-8 text of codes 0 to 31, which the probe draws across its first screen row; the
// tests find this text in a terminal row to learn where the PC screen sits.
std::string FirstGlyphRow() {
  std::string row;
  for (int code = 0; code < 32; ++code) row += Cp437ToUtf8(std::string(1, static_cast<char>(code)));
  return row;
}

// The H key makes the probe clear the screen, write three lines and end with 250; that text must
// stay on the normal screen, right under the line that was there before the run.
TEST(TerminalSessionEndToEnd, TextLeftForReadingStaysAboveThePromptInItsPlace) {
  PtyTerminal terminal;
  StartProbe(terminal);
  Type(terminal, "H");
  ASSERT_EQ(WaitForExit(terminal), 250);
  EXPECT_FALSE(terminal.alternate_screen);
  EXPECT_EQ(RowText(terminal, 0).substr(0, 16), "$ before the run");
  EXPECT_EQ(RowText(terminal, 1).substr(0, 17), "lasting line one ");
  // The empty second line is kept as a full row of spaces rather than dropped.
  EXPECT_EQ(RowText(terminal, 2), std::string(80, ' '));
  EXPECT_EQ(RowText(terminal, 3).substr(0, 13), "  line three ");
  // The text ends with "\r\n" after line three, so the cursor rests at column 0 of the next row.
  EXPECT_EQ(CursorPosition(terminal).row, 4);
  EXPECT_EQ(CursorPosition(terminal).col, 0);
}

TEST(TerminalSessionEndToEnd, FatalErrorGoesToStandardErrorAsOneLineWithControlsVisible) {
  PtyTerminal terminal;
  StartProbe(terminal);
  Type(terminal, "E");
  ASSERT_EQ(WaitForExit(terminal), 255);
  EXPECT_EQ(RowText(terminal, 1).substr(0, 52),
            "taviron: Menu file error: Can not open ^[[31mBAD.MNU");
  // Column 48 is the "." in "BAD.MNU", after the would-be red code, so it must have the same
  // colour as the first character of the line.
  EXPECT_EQ(ForegroundIndex(CellAt(terminal, 1, 48)), ForegroundIndex(CellAt(terminal, 1, 0)));
  // The report takes exactly one line, so the row below it stays blank.
  EXPECT_EQ(RowText(terminal, 2), std::string(80, ' '));
}

TEST(TerminalSessionEndToEnd, WithoutATerminalOneLineOnStandardErrorAnd255AtOnce) {
  // With no terminal at all, the probe must fail at once with exit code 255 and a single line on
  // standard error.
  const DetachedRun outcome = RunWithoutTerminal(TERMINAL_PROBE, {}, {"TERM=xterm-256color"});
  EXPECT_EQ(outcome.exit_code, 255);
  EXPECT_NE(outcome.standard_error.find("no terminal"), std::string::npos)
      << outcome.standard_error;
  // Exactly one newline means the report is one line, not several.
  EXPECT_EQ(std::count(outcome.standard_error.begin(), outcome.standard_error.end(), '\n'), 1);
  EXPECT_LT(outcome.milliseconds, 2000);
}

TEST(TerminalSessionEndToEnd, UnusableTerminalTypeIsReportedWithoutTouchingTheScreen) {
  const struct {
    const char* setting;
    const char* reason;
  } kCases[] = {{"TERM=no-such-terminal", "unknown terminal type \"no-such-terminal\""},
                {"TERM=dumb", "\"dumb\" cannot place the cursor"},
                {"TERM", "TERM is not set"},
                {"TERM=", "TERM is not set"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.setting);
    PtyTerminal terminal;
    const PtyOptions options = ProbeOptions({c.setting});
    StartInPty(terminal, options);
    EXPECT_EQ(WaitForExit(terminal, 2000), 255);
    EXPECT_NE(RowText(terminal, 1).find(c.reason), std::string::npos) << RowText(terminal, 1);
    // No escape byte anywhere in the output shows the screen was never driven.
    EXPECT_EQ(terminal.output.find("\x1b"), std::string::npos) << "the terminal was written to";
  }
}

TEST(TerminalSessionEndToEnd, StartedInTheBackgroundItRefusesInsteadOfStopping) {
  PtyTerminal terminal;
  PtyOptions options = ProbeOptions();
  // A background job must refuse with 255 rather than be stopped by the terminal.
  options.job = JobControl::kBackgroundJob;
  StartInPty(terminal, options);
  EXPECT_EQ(WaitForExit(terminal, 2000), 255);
  EXPECT_NE(ScreenText(terminal).find("background"), std::string::npos);
  EXPECT_FALSE(terminal.alternate_screen);
}

TEST(TerminalSessionEndToEnd, SuspendRestoresTheTerminalAndResumeRedraws) {
  // The stop comes either from the typed key or from SIGTSTP sent straight to the program.
  for (const bool by_key : {false, true}) {
    SCOPED_TRACE(by_key ? "Ctrl-Z" : "SIGTSTP");
    PtyTerminal terminal;
    PtyOptions options = ProbeOptions();
    options.job = JobControl::kForegroundJob;
    StartProbe(terminal, options);
    const pid_t program = ProgramPid(terminal);
    if (by_key) {
      Type(terminal, "\x1a");
    } else {
      kill(program, SIGTSTP);
    }
    ASSERT_TRUE(PumpUntil(terminal, [&] { return ProcessState(program) == 'T'; }));
    // Output written just before the stop is taken in before the screen is checked.
    Pump(terminal, 50);
    EXPECT_FALSE(terminal.alternate_screen);
    EXPECT_EQ(terminal.mouse_mode, 0);
    EXPECT_TRUE(terminal.cursor_visible);
    kill(program, SIGCONT);
    // After SIGCONT the program must retake the terminal and redraw: glyph row at column 0 of row
    // 0, mouse movement reports back on.
    ASSERT_TRUE(PumpUntil(terminal, [&] {
      return terminal.alternate_screen && terminal.mouse_mode == VTERM_PROP_MOUSE_MOVE &&
             RowText(terminal, 0).find(FirstGlyphRow()) == 0;
    })) << ScreenText(terminal);
    Type(terminal, "Q");
    EXPECT_EQ(WaitForExit(terminal), 42);
  }
}

TEST(TerminalSessionEndToEnd, HangUpEndsTheProgramInsteadOfSpinning) {
  PtyTerminal terminal;
  StartProbe(terminal);
  // Closing the master end hangs up the terminal; the program must die of SIGHUP within 200 tries
  // of 10 ms each.
  close(terminal.master);
  terminal.master = -1;
  int status = 0;
  pid_t ended = 0;
  for (int tries = 0; tries < 200 && ended == 0; ++tries) {
    ended = waitpid(terminal.child, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(ended, terminal.child) << "still running after two seconds";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
  // The child was reaped here with waitpid, so its end is recorded by hand.
  terminal.exit_code = 128 + SIGHUP;
}

TEST(TerminalSessionEndToEnd, ResizeRedrawsCentredAtOnce) {
  PtyTerminal terminal;
  StartProbe(terminal);
  // An 80x25 screen centred in 100x31 starts (100-80)/2 = 10 columns across and (31-25)/2 = 3 rows
  // down.
  ASSERT_TRUE(ResizeTerminal(terminal, 31, 100));
  ASSERT_TRUE(PumpUntil(terminal, [&] { return RowText(terminal, 3).find(FirstGlyphRow()) == 10; }))
      << ScreenText(terminal);
  EXPECT_EQ(RowText(terminal, 0), std::string(100, ' '));
  Type(terminal, "Q");
  EXPECT_EQ(WaitForExit(terminal), 42);
}

TEST(TerminalSessionEndToEnd, ScreenRowsAndPlaceFollowTheTerminalSize) {
  const struct {
    int rows, columns;
    int first_glyph_row, first_glyph_column;  // where screen row 1, column 1 shows
  } kCases[] = {{24, 80, 0, 0}, {25, 80, 0, 0}, {50, 132, 0, 26}, {45, 90, 1, 5}, {30, 70, 2, -5}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows);
    PtyTerminal terminal;
    PtyOptions options = ProbeOptions();
    options.rows = c.rows;
    options.columns = c.columns;
    StartInPty(terminal, options);
    const std::string glyphs = FirstGlyphRow();
    const std::string expected = c.first_glyph_column >= 0 ? glyphs : "";
    ASSERT_TRUE(PumpUntil(terminal, [&] {
      const std::string row = RowText(terminal, c.first_glyph_row);
      // At -5 the codes 0 to 4 fall off the left edge, so the row must begin with codes 5, 6 and
      // 7.
      if (c.first_glyph_column < 0) return row.find(Cp437ToUtf8("\x05\x06\x07")) == 0;
      return row.find(glyphs) == static_cast<std::size_t>(c.first_glyph_column);
    })) << ScreenText(terminal);
  }
}

TEST(TerminalSessionEndToEnd, RedirectedInputAndOutputLeaveTheScreenOnTheTerminal) {
  const std::filesystem::path output = std::filesystem::temp_directory_path() / "probe-stdout.txt";
  PtyTerminal terminal;
  PtyOptions options = ProbeOptions();
  // With standard input and output redirected, the probe must still draw on the terminal and write
  // nothing to the file.
  options.stdin_file = "/dev/null";
  options.stdout_file = output.string();
  StartProbe(terminal, options);
  Type(terminal, "Q");
  EXPECT_EQ(WaitForExit(terminal), 42);
  EXPECT_EQ(std::filesystem::file_size(output), 0u);
  std::filesystem::remove(output);
}

TEST(TerminalSessionEndToEnd, WaitingForAKeyCostsNoProcessorTime) {
  PtyTerminal terminal;
  StartProbe(terminal);
  // Start-up drawing is finished before the measurement begins.
  Pump(terminal, 200);
  const long before = CpuTicks(terminal.child);
  Pump(terminal, 1000);
  EXPECT_LE(CpuTicks(terminal.child) - before, 2);  // clock ticks, 10 ms each
}

}  // namespace
}  // namespace taviron
