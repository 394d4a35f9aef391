// The built program as a job of a shell: keys typed before it started, Ctrl-Z
// from a script under an interactive shell with job control, and fatal errors
// with standard error on a closed pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "pty_terminal.h"

namespace taviron {
namespace {

TEST(TerminalJobEndToEnd, KeysTypedBeforeTheStartReachTheMenuEnterIncluded) {
  const struct {
    const char* typed;
    int exit_code;
  } kCases[] = {{"\r", 1}, {"\x1b[B\r", 2}, {"\x1b[B\x1b[B\n", 3}, {"q", 0}};
  Folder folder;
  folder.Write("demo.mnu", kDemoMenu);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    PtyTerminal terminal;
    PtyOptions options = ProgramOptions(folder, {"demo.mnu"});
    options.typed_ahead = c.typed;
    StartInPty(terminal, options);
    if (c.exit_code == 0) {
      ASSERT_TRUE(WaitForText(terminal, "Demo menu"));
      Type(terminal, "\x1b");
      EXPECT_EQ(WaitForExit(terminal), 200) << "a typed-ahead letter chose nothing";
    } else {
      EXPECT_EQ(WaitForExit(terminal), c.exit_code) << ScreenText(terminal);
    }
  }
}

// An interactive bash on the terminal, its prompt "$ ".
PtyOptions InteractiveShell(const Folder& folder) {
  PtyOptions options;
  options.program = "/bin/bash";
  options.arguments = {"--norc", "--noprofile", "-i"};
  options.environment = {"PS1=$ ", std::string("TAVIRON=") + TAVIRON_PROGRAM};
  options.directory = folder.path.string();
  return options;
}

bool LastPromptShows(PtyTerminal& terminal, std::string_view after) {
  return PumpUntil(terminal, [&] {
    const std::string text = ScreenText(terminal);
    return text.find(after) != std::string::npos &&
           text.find("\n$ ", text.find(after)) != std::string::npos;
  });
}

// Ctrl-Z in the menu stops the whole job, the script that runs the program
// included; fg brings the menu back and the script goes on with the choice.
TEST(TerminalJobEndToEnd, CtrlZStopsTheScriptAroundTheMenuAndFgGoesOn) {
  const struct {
    const char* script;  // run by bash -c, then "script goes on with $?"
    const char* heading;
    const char* keys_after_fg;
    const char* goes_on;
  } kCases[] = {
      {"\"$TAVIRON\" demo.mnu", "Demo menu", "\x1b[B\x1b[B\r", "script goes on with 3"},
      {"XDG_STATE_HOME=\"$PWD/state\" \"$EXAMPLES/demo.sh\"", "The taviron demo menu", "\x1b",
       "script goes on with 0"},
  };
  Folder folder;
  folder.Write("demo.mnu", kDemoMenu);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.script);
    PtyTerminal terminal;
    PtyOptions options = InteractiveShell(folder);
    options.environment.push_back(std::string("EXAMPLES=") + TAVIRON_SOURCE_DIR + "/examples");
    StartInPty(terminal, options);
    Type(terminal, "bash -c '" + std::string(c.script) + "; echo \"script goes on with $?\"'\r");
    ASSERT_TRUE(WaitForText(terminal, c.heading)) << ScreenText(terminal);
    Type(terminal, "\x1a");
    ASSERT_TRUE(LastPromptShows(terminal, "Stopped")) << ScreenText(terminal);
    EXPECT_FALSE(terminal.alternate_screen);
    EXPECT_EQ(terminal.mouse_mode, 0);
    EXPECT_TRUE(terminal.cursor_visible);
    Type(terminal, "fg\r");
    ASSERT_TRUE(PumpUntil(terminal, [&] {
      return terminal.alternate_screen && ScreenText(terminal).find(c.heading) != std::string::npos;
    })) << ScreenText(terminal);
    Type(terminal, c.keys_after_fg);
    EXPECT_TRUE(LastPromptShows(terminal, c.goes_on)) << ScreenText(terminal);
    Type(terminal, "exit\r");
    EXPECT_EQ(WaitForExit(terminal), 0);
  }
}

TEST(TerminalJobEndToEnd, FatalErrorOnAClosedStandardErrorStillEndsWith255) {
  Folder folder;
  PtyTerminal terminal;
  StartInPty(terminal, InteractiveShell(folder));
  Type(terminal, "\"$TAVIRON\" missing.mnu 2>&1 | true; echo \"ended with ${PIPESTATUS[0]}\"\r");
  ASSERT_TRUE(WaitForText(terminal, "Press spacebar")) << ScreenText(terminal);
  Type(terminal, " ");
  EXPECT_TRUE(LastPromptShows(terminal, "ended with 255")) << ScreenText(terminal);
  Type(terminal, "exit\r");
  EXPECT_EQ(WaitForExit(terminal), 0);
}

// Runs the program in the folder with no controlling terminal (as from cron),
// standard input /dev/null, standard output and error on a pipe that nobody
// reads any more; its exit code, 128 + n when signal n ended it.
int RunOnAClosedPipe(const Folder& folder, std::vector<std::string> arguments) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return -1;
  close(pipe_ends[0]);
  arguments.insert(arguments.begin(), TAVIRON_PROGRAM);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing < 0 || chdir(folder.path.c_str()) != 0) _exit(126);
    dup2(nothing, STDIN_FILENO);
    dup2(pipe_ends[1], STDOUT_FILENO);
    dup2(pipe_ends[1], STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipe_ends[1]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(TerminalJobEndToEnd, EveryFatalEndOnAClosedStandardErrorEndsWith255) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
  } kCases[] = {
      {"no terminal", {"demo.mnu"}},
      {"headless, menu file not found", {"--keys=Space", "missing.mnu"}},
      {"headless, an option in error", {"--keys=Enter", "--rows=7", "demo.mnu"}},
      {"headless, the keys ran out", {"--keys=Down", "demo.mnu"}},
  };
  Folder folder;
  folder.Write("demo.mnu", kDemoMenu);
  for (const auto& c : kCases) {
    EXPECT_EQ(RunOnAClosedPipe(folder, c.arguments), 255) << c.name;
  }
}

}  // namespace
}  // namespace taviron
