/*
 * Tests ReadProgramOptions and UsualArguments. Options are read only from the front of the list,
 * up to the first usual argument or a "--". They set the timeout, the default entry and the
 * headless screen, rows and keys options, and a bad option gives a set error text. Each list gets
 * a program name in front, as the program receives it.
 */
#include "app/program_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviron {
namespace {

// Argument 0 is the program's name, so each case can be written without it.
std::vector<std::string> WithProgram(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "taviron");
  return arguments;
}

// Only the first "--" is dropped: with two, the second stays a usual argument. Once a usual
// argument is met, "--timeout=5" after it stays usual, and "/?", "-?" and "./--x" are never
// options.
TEST(ProgramOptions, OptionsInFrontInAnyOrderUntilTheFirstUsualArgument) {
  const struct {
    std::vector<std::string> arguments;
    int timeout;
    int default_entry;
    std::vector<std::string> usual;
  } kCases[] = {
      {{"menu.mnu", "3", "menu.sav"}, 0, 0, {"menu.mnu", "3", "menu.sav"}},
      {{"--timeout=10", "menu.mnu", "3"}, 10, 0, {"menu.mnu", "3"}},
      {{"--default=4", "--timeout=3600", "menu.mnu"}, 3600, 4, {"menu.mnu"}},
      {{"--timeout=1", "--", "--x", "7"}, 1, 0, {"--x", "7"}},
      {{"--", "--"}, 0, 0, {"--"}},
      {{"menu.mnu", "--timeout=5"}, 0, 0, {"menu.mnu", "--timeout=5"}},
      {{"--default=18", "/?"}, 0, 18, {"/?"}},
      {{"-?", "--timeout=5"}, 0, 0, {"-?", "--timeout=5"}},
      {{"./--x"}, 0, 0, {"./--x"}},
      {{}, 0, 0, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments.front());
    const auto arguments = WithProgram(c.arguments);
    const ProgramOptions options = ReadProgramOptions(arguments, false);
    EXPECT_EQ(options.error, "");
    EXPECT_EQ(options.settings.TimeoutSeconds, c.timeout);
    EXPECT_EQ(options.settings.DefaultEntry, c.default_entry);
    // UsualArguments keeps argument 0 in front, so the expected list gets it too.
    EXPECT_EQ(UsualArguments(arguments, options), WithProgram(c.usual));
  }
}

// --screen and --rows are accepted here because --keys gives a script. With true as the second
// argument, --rows reads without --keys.
TEST(ProgramOptions, HeadlessOptionsAreReadWithKeysOrAKeyFile) {
  const auto arguments = WithProgram({"--screen", "--rows=43", "--keys=Down Enter", "m.mnu"});
  const ProgramOptions options = ReadProgramOptions(arguments, false);
  EXPECT_EQ(options.error, "");
  EXPECT_EQ(options.keys, "Down Enter");
  EXPECT_TRUE(options.screen);
  EXPECT_EQ(options.rows, 43);
  EXPECT_EQ(UsualArguments(arguments, options), WithProgram({"m.mnu"}));
  EXPECT_EQ(ReadProgramOptions(WithProgram({"--rows=50", "m.mnu"}), true).error, "");
}

// Only the first bad option is named ("--x --y" reports --x), with an escape byte shown as ^[. The
// timeout takes 1..3600 and the default 1..18, with no sign or suffix, and names are matched with
// case.
TEST(ProgramOptions, UsageErrorsNameTheOption) {
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } kCases[] = {
      {{"--x", "m.mnu"}, "unknown option --x"},
      {{"--timeout=5", "--Timeout=5"}, "unknown option --Timeout"},
      {{"--timeout", "m.mnu"}, "--timeout=SECONDS takes a whole number from 1 to 3600"},
      {{"--timeout=0"}, "--timeout=SECONDS takes a whole number from 1 to 3600"},
      {{"--timeout=3601"}, "--timeout=SECONDS takes a whole number from 1 to 3600"},
      {{"--timeout=+5"}, "--timeout=SECONDS takes a whole number from 1 to 3600"},
      {{"--timeout=5s"}, "--timeout=SECONDS takes a whole number from 1 to 3600"},
      {{"--default=19"}, "--default=N takes a whole number from 1 to 18"},
      {{"--default="}, "--default=N takes a whole number from 1 to 18"},
      {{"--screen", "m.mnu"}, "--screen and --rows need --keys=SCRIPT"},
      {{"--rows=43", "m.mnu"}, "--screen and --rows need --keys=SCRIPT"},
      {{"--keys=Enter", "--screen=yes"}, "--screen takes no value"},
      {{"--keys", "Enter"}, "--keys needs a script: --keys=SCRIPT"},
      {{"--x", "--y"}, "unknown option --x"},
      {{"--\x1b[2J", "m.mnu"}, "unknown option --^[[2J"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments.front());
    EXPECT_EQ(ReadProgramOptions(WithProgram(c.arguments), false).error, c.error);
  }
}

}  // namespace
}  // namespace taviron
