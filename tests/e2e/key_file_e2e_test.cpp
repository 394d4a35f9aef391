// Whole scripts run unattended through TAVIRON_KEYFILE: the real program and
// real shell scripts, in sessions of their own with no terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "test_folder.h"

namespace taviron {
namespace {

const std::string kFiveLineMenu = "Five lines\nOne\nTwo\nThree\nFour\nFive\n";

// Starts `sh -c command` in the folder, in a session of its own with no
// terminal, TAVIRON the program, TAVIRON_KEYFILE the folder's "keys" and
// TAVIRON_SCREENFILE its "screens" (whole paths, as scripts change folders);
// standard output and error to "out".
pid_t StartShell(const Folder& folder, const std::string& command) {
  const std::string out_path = (folder.path / "out").string();
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int input = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (input < 0 || out < 0 || chdir(folder.path.c_str()) != 0) _exit(126);
    dup2(input, 0);
    dup2(out, 1);
    dup2(out, 2);
    setenv("TAVIRON", TAVIRON_PROGRAM, 1);
    setenv("TAVIRON_KEYFILE", (folder.path / "keys").c_str(), 1);
    setenv("TAVIRON_SCREENFILE", (folder.path / "screens").c_str(), 1);
    setenv("XDG_STATE_HOME", folder.path.c_str(), 1);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// The exit status of the child, or -1 when it still ran after 30 s (then
// killed).
int Finish(pid_t child) {
  int status = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > give_up) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunShell(const Folder& folder, const std::string& command) {
  return Finish(StartShell(folder, command));
}

// The key line numbers the runs named in the screen file, in order.
std::vector<int> KeyLinesTaken(const Folder& folder) {
  std::vector<int> numbers;
  std::istringstream screens(folder.Read("screens"));
  for (std::string line; std::getline(screens, line);) {
    if (line.starts_with("=== key line ")) numbers.push_back(std::stoi(line.substr(13)));
  }
  return numbers;
}

TEST(KeyFile, TheDemoScriptRunsUnattendedThroughItsChoices) {
  Folder folder;
  folder.Write("keys", "F1\nF3\nDown Down Down Enter\n");
  // Enter after each action, as the script asks for it; F3 is remembered, so
  // three Downs from it reach entry 7, Quit.
  const std::string demo = std::string(TAVIRON_SOURCE_DIR) + "/examples/demo.sh";
  EXPECT_EQ(RunShell(folder, "printf '\\n\\n\\n' | " + demo), 0) << folder.Read("out");
  EXPECT_EQ(KeyLinesTaken(folder), (std::vector<int>{1, 2, 3}));
  const std::string out = folder.Read("out");
  EXPECT_EQ(out.find("taviron:"), std::string::npos) << out;
  EXPECT_NE(folder.Read("screens").find("exit code 7"), std::string::npos);
  EXPECT_EQ(folder.Read("keys.taken"), "3\n");
}

TEST(KeyFile, ConcurrentRunsTakeDifferentLines) {
  Folder folder;
  folder.Write("five.mnu", kFiveLineMenu);
  std::string keys;
  for (int i = 0; i < 20; ++i) keys += "Enter\n";
  folder.Write("keys", keys);
  EXPECT_EQ(RunShell(folder, "for i in $(seq 20); do \"$TAVIRON\" five.mnu & done; wait"), 0)
      << folder.Read("out");
  const std::vector<int> taken = KeyLinesTaken(folder);
  EXPECT_EQ(taken.size(), 20u);
  EXPECT_EQ(std::set<int>(taken.begin(), taken.end()).size(), 20u) << "a line taken twice";
  EXPECT_EQ(*std::max_element(taken.begin(), taken.end()), 20);
  const std::string screens = folder.Read("screens");
  int chosen = 0;
  for (std::size_t at = 0; (at = screens.find(": exit code 1\n", at)) != std::string::npos; ++at) {
    ++chosen;
  }
  EXPECT_EQ(chosen, 20) << screens;
  EXPECT_EQ(RunShell(folder, "\"$TAVIRON\" five.mnu"), 255);
  EXPECT_NE(folder.Read("out").find("taviron: TAVIRON_KEYFILE: no key line left in " +
                                    (folder.path / "keys").string() + " (20 taken)\n"),
            std::string::npos)
      << folder.Read("out");
}

TEST(KeyFile, ARunKilledBeforeItReadItsLineTakesNone) {
  Folder folder;
  folder.Write("five.mnu", kFiveLineMenu);
  folder.Write("keys", "Down Enter\nEsc\n");
  const int lock = open((folder.path / "keys").c_str(), O_RDONLY);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  const pid_t waiting = StartShell(folder, "exec \"$TAVIRON\" five.mnu");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int status = 0;
  ASSERT_EQ(waitpid(waiting, &status, WNOHANG), 0) << "the run did not wait for the lock";
  kill(waiting, SIGKILL);
  EXPECT_EQ(Finish(waiting), 128 + SIGKILL);
  close(lock);
  EXPECT_EQ(RunShell(folder, "\"$TAVIRON\" five.mnu"), 2) << folder.Read("out");
  EXPECT_EQ(RunShell(folder, "\"$TAVIRON\" five.mnu"), 200);
}

TEST(KeyFile, AKeyFileWrittenAnewStartsAgainAndKeysOnTheCommandLineWin) {
  Folder folder;
  folder.Write("five.mnu", kFiveLineMenu);
  folder.Write("keys", "F2\n");
  EXPECT_EQ(RunShell(folder, "\"$TAVIRON\" five.mnu"), 2);
  EXPECT_EQ(RunShell(folder, "\"$TAVIRON\" --keys=F4 five.mnu"), 4);
  EXPECT_EQ(RunShell(folder, "\"$TAVIRON\" five.mnu"), 255);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  folder.Write("keys", "F3\r\n");
  EXPECT_EQ(RunShell(folder, "\"$TAVIRON\" --rows=43 five.mnu"), 3) << folder.Read("out");
}

}  // namespace
}  // namespace taviron
