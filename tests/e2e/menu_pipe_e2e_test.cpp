// The built program with its menu file on a pipe, a FIFO or the terminal: a
// menu file that never delivers gives way to Ctrl-C and to the signals that
// end the program, at once and with the terminal restored; pipes that
// deliver, at once or in pieces, show their menu.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "menu_fixture.h"
#include "pty_terminal.h"
#include "terminal_restored.h"

namespace taviron {
namespace {

using Clock = std::chrono::steady_clock;

TEST(MenuPipeEndToEnd, AMenuFileThatNeverDeliversEndsWithinASecondAndRestoresTheTerminal) {
  const struct {
    const char* name;
    const char* menu_file;
    bool writer_opens;  // a writer holds the FIFO open and writes nothing
  } kSilentFiles[] = {
      {"FIFO without a writer", "menu.fifo", false},
      {"FIFO whose writer writes nothing", "menu.fifo", true},
      {"the terminal as standard input", "/dev/stdin", false},
  };
  const struct {
    const char* name;
    const char* typed;
    int signal_number;
    int exit_code;  // 128 + n: ended by signal n
  } kEndings[] = {
      {"Ctrl-C", "\x03", 0, 255},
      {"SIGTERM", "", SIGTERM, 128 + SIGTERM},
      {"SIGHUP", "", SIGHUP, 128 + SIGHUP},
      {"SIGQUIT", "", SIGQUIT, 128 + SIGQUIT},
  };
  const termios modes_before = FreshTerminalModes();
  Folder folder;
  const fs::path fifo = folder.path / "menu.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const rlimit no_core_files = {0, 0};  // SIGQUIT dumps no core here
  setrlimit(RLIMIT_CORE, &no_core_files);
  for (const auto& silent : kSilentFiles) {
    for (const auto& ending : kEndings) {
      SCOPED_TRACE(std::string(silent.name) + ", " + ending.name);
      // Read and write: opens at once, and is a writer that never writes.
      const int writer = silent.writer_opens ? open(fifo.c_str(), O_RDWR | O_CLOEXEC) : -1;
      PtyTerminal terminal;
      StartInPty(terminal, ProgramOptions(folder, {silent.menu_file}));
      ASSERT_TRUE(PumpUntil(terminal, [&] { return TerminalIsRaw(terminal); }));
      Pump(terminal, 100);  // on to the menu file, which keeps it waiting
      ASSERT_FALSE(terminal.exit_code) << ScreenText(terminal);
      const auto start = Clock::now();
      Type(terminal, ending.typed);
      if (ending.signal_number != 0) kill(terminal.child, ending.signal_number);
      EXPECT_EQ(WaitForExit(terminal, 1000), ending.exit_code);
      EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
      ExpectTerminalRestored(terminal, modes_before);
      if (writer >= 0) close(writer);
    }
  }
}

TEST(MenuPipeEndToEnd, PipesThatDeliverShowTheirMenu) {
  const struct {
    const char* name;
    const char* command;  // run by bash in the folder, the program as $TAVIRON
  } kCases[] = {
      {"process substitution", R"("$TAVIRON" <(printf 'Piped menu\nOne\nTwo\nThree\n'))"},
      {"a pipe as standard input",
       R"(printf 'Piped menu\nOne\nTwo\nThree\n' | "$TAVIRON" /dev/stdin)"},
      {"a writer that delivers in pieces",
       R"({ printf 'Piped '; sleep 0.2; printf 'menu\nOne\n'; sleep 0.2; printf 'Two\nThree\n'; } |
          "$TAVIRON" /dev/stdin)"},
      {"a FIFO whose writer comes later",
       R"(mkfifo menu.fifo; { sleep 0.2; printf 'Piped menu\nOne\nTwo\nThree\n' >menu.fifo; } &
          exec "$TAVIRON" menu.fifo)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    PtyTerminal terminal;
    PtyOptions options = ProgramOptions(folder, {"-c", c.command});
    options.program = "/bin/bash";
    options.environment = {std::string("TAVIRON=") + TAVIRON_PROGRAM};
    StartInPty(terminal, options);
    for (const char* shown : {"Piped menu", "One", "Two", "Three"}) {
      EXPECT_TRUE(WaitForText(terminal, shown)) << shown << "\n" << ScreenText(terminal);
    }
    Type(terminal, "\x1b[B\r");
    EXPECT_EQ(WaitForExit(terminal), 2);
  }
}

}  // namespace
}  // namespace taviron
