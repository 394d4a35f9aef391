// Headless runs of the real program: started in a session of its own with no
// terminal (no controlling terminal, standard input, output and error
// redirected), typed at by --keys.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "test_folder.h"

namespace taviron {
namespace {

// A heading line, then five entries. In the cases below, choosing the Nth entry ends the run with
// exit code N: Enter at once gives 1, and Down*2 Enter gives 3.
const std::string kFiveLineMenu = "Five lines\nOne\nTwo\nThree\nFour\nFive\n";

// What one run left behind: its exit code and all it wrote to standard output and standard error.
struct Outcome {
  int exit_code = -1;  // -1: still running after the time allowed, then killed
  // Both stay empty when the run was killed at the time limit.
  std::string out;
  std::string err;
};

// Runs the program in the folder with these arguments after its name, and
// NO_COLOR set or not.
Outcome RunHeadless(const Folder& folder, const std::vector<std::string>& arguments,
                    bool no_colour = false) {
  // Both files sit in the test's own folder, and each run truncates them, so they hold only the
  // latest run's output.
  const std::string out_path = (folder.path / "stdout").string();
  const std::string err_path = (folder.path / "stderr").string();
  const pid_t child = fork();
  if (child == 0) {
    // A new session leaves the child without the test runner's controlling terminal, so the
    // program meets no terminal at all.
    setsid();
    const int input = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // 126 for a failed set-up and 127 for a failed execv keep the two apart in the exit code that
    // a failing test reports.
    if (input < 0 || out < 0 || err < 0 || chdir(folder.path.c_str()) != 0) _exit(126);
    dup2(input, 0);
    dup2(out, 1);
    dup2(err, 2);
    // NO_COLOR is set or removed explicitly, so the runner's own environment never decides the
    // case.
    if (no_colour)
      setenv("NO_COLOR", "1", 1);
    else
      unsetenv("NO_COLOR");
    // argv[0] is the program's path. The pointers into arguments stay valid because that vector
    // lives on in the child up to execv, which takes non-const char pointers.
    std::vector<char*> argv = {const_cast<char*>(TAVIRON_PROGRAM)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    // execv needs the list to end with a null pointer.
    argv.push_back(nullptr);
    execv(TAVIRON_PROGRAM, argv.data());
    // Reached only when execv failed.
    _exit(127);
  }
  Outcome outcome;
  int status = 0;
  // The parent polls every 5 ms for up to 20 seconds.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // waitpid with WNOHANG returns 0 while the child still runs.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > give_up) {
      // The child is killed and reaped, and the outcome goes back with exit_code -1 and empty
      // output.
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A normal exit gives its status; a death by signal gives 128 plus the signal number, as a shell
  // reports it. For example, SIGKILL (9) gives 137.
  outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Read only after the child has ended, so the files are complete.
  outcome.out = folder.Read("stdout");
  outcome.err = folder.Read("stderr");
  return outcome;
}

// Returns count copies of line, each ending in a newline: Lines("ab", 2) is "ab\nab\n", and a
// count of 0 gives an empty string.
std::string Lines(const std::string& line, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += line + "\n";
  return lines;
}

// Each case gives the arguments, the exit code and the exact standard error. Esc and Alt-X end
// with 200, Ctrl-C and keys that run out end with 255, /? ends with 250, and the empty menu ends
// with 0 once a key is typed.
TEST(HeadlessRun, EachWayAMenuEndsGivesItsExitCode) {
  Folder folder;
  folder.Write("five.mnu", kFiveLineMenu);
  // A heading and then only empty lines, so the menu has no entry with text.
  folder.Write("empty.mnu", "A heading, then no entry with text\n\n\n");
  const struct {
    std::vector<std::string> arguments;
    int exit_code;
    std::string err;
  } kCases[] = {
      {{"--keys=Enter", "five.mnu"}, 1, ""},
      {{"--keys=Down*2 Enter", "five.mnu"}, 3, ""},
      {{"--keys=End Up Enter", "five.mnu"}, 4, ""},
      {{"--keys=F5", "five.mnu"}, 5, ""},
      {{"--keys=2", "five.mnu"}, 2, ""},
      {{"--keys=wheeldown wait:500 Enter", "five.mnu"}, 2, ""},
      {{"--keys=Esc", "five.mnu"}, 200, ""},
      {{"--keys=Alt-X", "five.mnu"}, 200, ""},
      {{"--keys=rclick:40,13", "five.mnu"}, 200, ""},
      {{"--keys=Down Ctrl-C", "five.mnu"}, 255, ""},
      {{"--keys=", "/?"}, 250, ""},
      {{"--keys=x", "empty.mnu"}, 0, ""},
      {{"--keys=", "empty.mnu"}, 255, "taviron: the keys ran out\n"},
      {{"--keys=Space", "Missing.mnu"}, 255, "taviron: Can not open Missing.mnu: File not found\n"},
      {{"--rows=50", "--keys=Down Enter", "--screen", "five.mnu"}, 2, ""},
      {{"--timeout=1", "--keys=", "five.mnu"}, 1, ""},
      {{"--keys=", "--default=3", "--timeout=5", "five.mnu"}, 3, ""},
      {{"--timeout=5", "--keys=wait:4000 Down wait:9000 Enter", "five.mnu"}, 2, ""},
      {{"--timeout=2", "--keys=", "missing.mnu"},
       255,
       "taviron: Can not open missing.mnu: File not found\n"},
  };
  // All cases share one folder. Each run truncates stdout and stderr, and nothing here rewrites
  // five.mnu.
  for (const auto& c : kCases) {
    // The label is the first argument, which several cases share, such as "--keys=".
    SCOPED_TRACE(c.arguments.front());
    const Outcome outcome = RunHeadless(folder, c.arguments);
    EXPECT_EQ(outcome.exit_code, c.exit_code);
    EXPECT_EQ(outcome.err, c.err);
  }
}

TEST(HeadlessRun, TheChoiceIsSavedAndChosenFirstNextTime) {
  Folder folder;
  folder.Write("five.mnu", kFiveLineMenu);
  EXPECT_EQ(RunHeadless(folder, {"--keys=Down Down Enter", "five.mnu", "7", "saved"}).exit_code, 3);
  // The saved file is 256 bytes, all zero except byte 7, which holds the chosen entry 3.
  std::string expected(256, '\0');
  expected[7] = 3;
  EXPECT_EQ(folder.Read("saved"), expected);
  // Enter with no move still chooses 3, so the second run starts on the saved entry, and the file
  // is left as it was.
  EXPECT_EQ(RunHeadless(folder, {"--keys=Enter", "five.mnu", "7", "saved"}).exit_code, 3);
  EXPECT_EQ(folder.Read("saved"), expected);
}

TEST(HeadlessRun, TheScreenIsPrintedAsUtf8Text) {
  Folder folder;
  folder.Write("five.mnu", kFiveLineMenu);
  // One screen row: 80 shade glyphs, written as two halves of 40.
  const std::string background =
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░";
  // The menu's 12 rows, each ending in a newline, with the highlight on entry 2.
  const std::string menu =
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░┌──────────────────┐░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░ │    Five lines    │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░  Use ↓ ↑ to select, then press Enter ░░░░░░░░░░░░░░\n"
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░ │                  │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░ │    F1  One       │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░ │   ►F2  Two       │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░ │    F3  Three     │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░ │    F4  Four      │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░ │    F5  Five      │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░ │                  │░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░ └──────────────────┘░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░                   ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n";
  // The screen the menu last waited on with the second line highlighted: when
  // the keys run out there, and after Enter chose that line (the clean-up's
  // cleared screen is never the one shown).
  const std::string ran_out = "taviron: the keys ran out\n";
  // Options go in front of --screen, the keys and the menu file. The expected screen is the whole
  // of standard output.
  const struct {
    std::vector<std::string> options;
    bool no_colour;
    std::string keys;
    int exit_code;
    std::string err;
    std::string screen;
  } kCases[] = {
      {{}, false, "--keys=Down", 255, ran_out, Lines(background, 6) + menu + Lines(background, 7)},
      {{}, false, "--keys=Down Enter", 2, "", Lines(background, 6) + menu + Lines(background, 7)},
      {{"--rows=25"},
       true,
       "--keys=Down",
       255,
       ran_out,
       Lines(background, 6) + menu + Lines(background, 7)},
      {{"--rows=50"},
       false,
       "--keys=Down",
       255,
       ran_out,
       Lines(background, 18) + menu + Lines(background, 20)},
      {{"--rows=50"},
       true,
       "--keys=Down",
       255,
       ran_out,
       Lines(background, 18) + menu + Lines(background, 20)},
  };
  // The default and --rows=25 place the menu's 12 rows after 6 background rows and before 7 (6 +
  // 12 + 7 = 25). --rows=50 gives 18 + 12 + 20 = 50, and NO_COLOR changes none of the text.
  for (const auto& c : kCases) {
    std::vector<std::string> arguments = c.options;
    // Appended after the options, because options count only in front of the menu arguments.
    arguments.insert(arguments.end(), {"--screen", c.keys, "five.mnu"});
    // With no options, the label starts with --screen.
    SCOPED_TRACE(arguments.front() + " " + c.keys + (c.no_colour ? " NO_COLOR" : ""));
    const Outcome outcome = RunHeadless(folder, arguments, c.no_colour);
    EXPECT_EQ(outcome.exit_code, c.exit_code);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(outcome.out, c.screen);
  }
}

// With an empty script, the run reports the missing file on standard error and shows an error
// screen. It waits there for a key and ends with 255 once the script has run out.
TEST(HeadlessRun, TheErrorScreenWaitsForAKeyFromTheScript) {
  Folder folder;
  const Outcome waiting = RunHeadless(folder, {"--keys=", "--screen", "missing.mnu"});
  EXPECT_EQ(waiting.exit_code, 255);
  EXPECT_EQ(waiting.err,
            "taviron: Can not open missing.mnu: File not found\ntaviron: the keys ran out\n");
  // Only fragments of the screen are looked for; on a miss, the whole screen is printed.
  EXPECT_NE(waiting.out.find("│                           Can not open missing.mnu"),
            std::string::npos)
      << waiting.out;
  EXPECT_NE(waiting.out.find("Press spacebar to continue ..."), std::string::npos);
}

// Every case also names 1 and saved after the menu, so a run that went ahead would create saved.
// Its absence, together with empty output and exit code 255, shows the refusal came first.
TEST(HeadlessRun, ABadScriptOrOptionIsRefusedBeforeTheRun) {
  Folder folder;
  folder.Write("five.mnu", kFiveLineMenu);
  // The last case asks for 101 × 9999 = 1,009,899 inputs, past the limit of 1000000, and the
  // message quotes Up*9999.
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } kCases[] = {
      {{"--keys=Down Dwon Enter", "--screen", "five.mnu", "1", "saved"},
       "taviron: --keys: \"Dwon\": no such key\n"},
      {{"--screen", "--keys=click:81,1", "five.mnu", "1", "saved"},
       "taviron: --keys: \"click:81,1\": a cell is COL,ROW with COL 1-80 and ROW 1-25\n"},
      {{"--rows=30", "--keys=Enter", "five.mnu", "1", "saved"},
       "taviron: --rows=30: the rows are 25, 43 or 50\n"},
      {{"--keys=Enter", "--keys=Esc", "five.mnu", "1", "saved"},
       "taviron: --keys= is given twice\n"},
      // What was typed shows, but nothing in it acts on a terminal.
      {{"--keys=\x1b]0;PWN\a", "five.mnu", "1", "saved"},
       "taviron: --keys: \"^[]0;PWN^G\": no such key\n"},
      {{"--rows=\x1b[2J", "--keys=Enter", "five.mnu", "1", "saved"},
       "taviron: --rows=^[[2J: the rows are 25, 43 or 50\n"},
      {{"--keys=" + Lines("Up*9999", 101), "five.mnu", "1", "saved"},
       "taviron: --keys: \"Up*9999\": a script types at most 1000000 inputs\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments.front());
    const Outcome outcome = RunHeadless(folder, c.arguments);
    EXPECT_EQ(outcome.exit_code, 255);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(std::filesystem::exists(folder.path / "saved")) << "the program ran";
  }
}

// A menu file that is a pipe nobody writes to waits for its writer; a
// Ctrl-C in the script ends that wait as on a terminal, after the keys
// before it.
TEST(HeadlessRun, CtrlCInTheScriptEndsAWaitForTheMenuFile) {
  Folder folder;
  // ASSERT stops the test if the FIFO cannot be made, as both scripts need it.
  ASSERT_EQ(mkfifo((folder.path / "menu.fifo").c_str(), 0600), 0);
  // The second script types three Downs before Ctrl-C and an Enter after it; both scripts must end
  // with 255 within the time below.
  for (const char* keys : {"--keys=Ctrl-C", "--keys=Down*3 Ctrl-C Enter"}) {
    SCOPED_TRACE(keys);
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = RunHeadless(folder, {keys, "menu.fifo"});
    EXPECT_EQ(outcome.exit_code, 255);
    // Five seconds is well under RunHeadless's 20-second limit, so a wait that Ctrl-C failed to
    // end shows up here as a slow run.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

// Options count only in front of the menu arguments (after them they are the
// usual arguments, which need a terminal), --screen only with --keys=.
TEST(HeadlessRun, OptionsCountOnlyInFrontAndWithKeys) {
  // Each list must be refused: standard error starts with the program's prefix, and the absence of
  // "keys ran out" shows that no scripted run began. The last list splits --keys from its value.
  Folder folder;
  folder.Write("five.mnu", kFiveLineMenu);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"five.mnu", "--keys=Enter"},
        std::vector<std::string>{"--screen", "five.mnu"},
        std::vector<std::string>{"--keys", "Enter", "five.mnu"}}) {
    SCOPED_TRACE(arguments.front());
    const Outcome outcome = RunHeadless(folder, arguments);
    EXPECT_EQ(outcome.exit_code, 255);
    EXPECT_TRUE(outcome.err.starts_with("taviron: ")) << outcome.err;
    EXPECT_EQ(outcome.err.find("keys ran out"), std::string::npos) << outcome.err;
  }
}

}  // namespace
}  // namespace taviron
