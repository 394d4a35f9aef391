/*
 * Tests the DOS program environment that a PcTest start sets up: command-line arguments,
 * environment lookup, the chain of exit hooks run by ExitProgram, and a heap limited to a byte
 * budget. Each Start begins a new run, so heap blocks left by an earlier Start are freed rather
 * than carried over.
 */
#include "pc/dos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc_fixture.h"

namespace taviron {
namespace {

// ExitHook is a plain function pointer, so each hook keeps the hook that was current before it in
// a global. Calling SetExitHook with that saved hook links the chain.
std::string g_hook_log;
ExitHook g_kept_first = nullptr;
ExitHook g_kept_second = nullptr;

// Restoring the saved hook first lets ExitProgram go on to the earlier hook, so SecondHook leads
// to FirstHook and the log reads second then first.
void FirstHook() {
  SetExitHook(g_kept_first);
  g_hook_log += "first;";
}

void SecondHook() {
  SetExitHook(g_kept_second);
  g_hook_log += "second;";
}

using DosTest = PcTest;

TEST_F(DosTest, ArgumentsArePassedWholeAndEmptyBeyondTheCount) {
  Start({.arguments = {"/usr/local/bin/taviron", "menu.mnu", "7", "a path with blanks/x.sav"}});
  // Argument 0 is the program path and is not counted, so four entries give a count of 3. An index
  // past the count gives an empty string.
  EXPECT_EQ(ArgumentCount(), 3);
  EXPECT_EQ(Argument(0), "/usr/local/bin/taviron");
  EXPECT_EQ(Argument(1), "menu.mnu");
  EXPECT_EQ(Argument(3), "a path with blanks/x.sav");
  EXPECT_EQ(Argument(4), "");
}

TEST_F(DosTest, EmptyArgumentsAreNoArguments) {
  const struct {
    std::vector<std::string> given;
    std::vector<std::string> seen;
  } cases[] = {
      {{""}, {}},
      {{"menu.mnu", ""}, {"menu.mnu"}},
      {{"", "menu.mnu", "", "7", ""}, {"menu.mnu", "7"}},
      {{"menu.mnu", " ", "x.sav"}, {"menu.mnu", " ", "x.sav"}},  // a blank is text
  };
  // Empty strings are dropped before numbering. For example, "", "menu.mnu", "", "7", "" becomes
  // arguments 1 and 2, while a blank " " counts as an argument.
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"taviron"};
    arguments.insert(arguments.end(), c.given.begin(), c.given.end());
    Start({.arguments = arguments});
    std::vector<std::string> seen;
    for (int n = 1; n <= ArgumentCount(); ++n) seen.push_back(Argument(n));
    EXPECT_EQ(seen, c.seen) << c.given.size() << " given";
    EXPECT_EQ(Argument(ArgumentCount() + 1), "");
    EXPECT_EQ(Argument(0), "taviron");
  }
}

TEST_F(DosTest, EnvironmentNamesCompareWithoutCase) {
  // EMPTY= and an entry without '=' both read as empty, and PAT does not match PATH as a prefix.
  Start({.environment = {"PATH=/bin", "nulldir=1", "NULLDIR=2", "EMPTY=", "NOEQUALS"}});
  EXPECT_EQ(EnvironmentValue("NullDir"), "1");  // the first match wins
  EXPECT_EQ(EnvironmentValue("path"), "/bin");
  EXPECT_EQ(EnvironmentValue("EMPTY"), "");
  EXPECT_EQ(EnvironmentValue("NOEQUALS"), "");
  EXPECT_EQ(EnvironmentValue("PAT"), "");
}

TEST_F(DosTest, ExitHooksRunOnceEachLatestFirst) {
  Start({});
  g_hook_log.clear();
  g_kept_first = CurrentExitHook();
  SetExitHook(FirstHook);
  g_kept_second = CurrentExitHook();
  SetExitHook(SecondHook);
  try {
    ExitProgram(300);
  } catch (const ProgramExit& exit) {
    // The exit code is cut to one byte: 300 & 0xFF is 44.
    EXPECT_EQ(exit.code, 300 & 0xFF);
  }
  EXPECT_EQ(g_hook_log, "second;first;");
  // After the last hook has run, no hook remains set, so a second exit would run none.
  EXPECT_EQ(CurrentExitHook(), nullptr);
}

TEST_F(DosTest, HeapKeepsToItsBudget) {
  Start({.heap_budget = 1000});
  EXPECT_EQ(LargestFreeBlock(), 1000u);
  void* block = Allocate(600);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(LargestFreeBlock(), 400u);
  // Of the 1000-byte budget, 600 bytes are in use and 400 are left, so 401 bytes cannot be
  // allocated.
  EXPECT_EQ(Allocate(401), nullptr);
  Release(block, 600);
  EXPECT_EQ(LargestFreeBlock(), 1000u);
}

TEST_F(DosTest, BlocksLeftByARunAreFreedWhenTheNextStarts) {
  Start({.heap_budget = 1000});
  void* first = Allocate(100);
  void* middle = Allocate(200);
  // This 300-byte block is never released, so 700 bytes of the budget stay free until the next
  // Start.
  Allocate(300);
  Release(middle, 200);
  Release(first, 100);
  EXPECT_EQ(LargestFreeBlock(), 700u);
  Start({.heap_budget = 1000});  // the sanitizer build reports the block if it leaked
  EXPECT_EQ(LargestFreeBlock(), 1000u);
}

}  // namespace
}  // namespace taviron
