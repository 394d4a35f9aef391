// Whole runs with --timeout and --default on the in-memory host, whose
// virtual clock passes only when the program waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver_fixture.h"
#include "seam/host_rules.h"

namespace taviron {
namespace {

class TimeoutTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    WriteFile("five.mnu", "Five lines\nOne\nTwo\nThree\nFour\nFive\n");
  }

  // Row `row` (1-based) of a picture, trailing blanks trimmed.
  static std::string RowOf(const std::string& picture, int row) {
    std::string line = picture.substr(static_cast<std::size_t>(row - 1) * 81, 80);
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
  }
  static bool ShowsCountdown(const std::string& picture) {
    return picture.find(" chosen in ") != std::string::npos;
  }
};

TEST_F(TimeoutTest, TheCountdownNamesTheEntryEachSecondAndChoosesItAtZeroAsEnter) {
  const struct {
    int rows;
    int countdown_row;  // the menu's bottom frame, its shadow, then the line
  } kCases[] = {{25, 19}, {43, 28}, {50, 31}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.rows);
    WriteFile("five.sav", SaveBytes({{2, 3}}));
    config_ = ScreenMachineConfig(c.rows, true, true);
    settings_.TimeoutSeconds = 10;
    RecordingHost& host = NewHost();
    EXPECT_EQ(Run({"five.mnu", "2", "five.sav"}), 3);
    EXPECT_EQ(host.Now(), 10000u);
    ASSERT_EQ(host.timed_screens.size(), 10u);
    for (int second = 0; second < 10; ++second) {
      const auto& shown = host.timed_screens[static_cast<std::size_t>(second)];
      EXPECT_EQ(shown.at, static_cast<std::uint64_t>(second) * 1000);
      const std::string expected = " F3  Three chosen in " + std::to_string(10 - second) + " s";
      EXPECT_EQ(RowOf(shown.picture, c.countdown_row).substr(26, expected.size()), expected);
      EXPECT_EQ(RowOf(shown.picture, c.countdown_row - 1).find(" chosen in "), std::string::npos);
    }
    EXPECT_EQ(host.sleeps, 10) << "the program woke between the seconds";
    EXPECT_EQ(FileBytes("five.sav"), SaveBytes({{2, 3}}));
  }
}

TEST_F(TimeoutTest, TheChoiceAtZeroIsRememberedAsAnyChoice) {
  settings_.TimeoutSeconds = 2;
  settings_.DefaultEntry = 4;
  NewHost();
  EXPECT_EQ(Run({"five.mnu", "7", "five.sav"}), 4);
  EXPECT_EQ(FileBytes("five.sav"), SaveBytes({{7, 4}}));
  EXPECT_EQ(CurrentHost().Now(), 2000u);
}

// --default starts on its entry when nothing is remembered; a remembered
// entry wins; one the menu lacks, or a line without text, counts as none.
TEST_F(TimeoutTest, TheDefaultEntryGivesWayToARememberedOne) {
  WriteFile("gaps.mnu", "Gaps\nOne\n\nThree\n");
  const struct {
    const char* menu;
    int default_entry;
    std::string saved;  // empty: no save index
    int chosen;
  } kCases[] = {
      {"five.mnu", 4, "", 4},
      {"five.mnu", 4, SaveBytes(), 4},
      {"five.mnu", 4, SaveBytes({{1, 2}}), 2},
      {"five.mnu", 6, "", 1},
      {"five.mnu", 18, SaveBytes(), 1},
      {"gaps.mnu", 2, "", 1},
      {"gaps.mnu", 3, "", 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.menu) + " " + std::to_string(c.default_entry));
    settings_.TimeoutSeconds = 1;
    settings_.DefaultEntry = c.default_entry;
    NewHost();
    std::vector<std::string> arguments = {c.menu};
    if (!c.saved.empty()) {
      WriteFile("m.sav", c.saved);
      arguments.insert(arguments.end(), {"1", "m.sav"});
    }
    EXPECT_EQ(Run(arguments), c.chosen);
    settings_.TimeoutSeconds = 0;
    NewHost().Press(kEnterStroke);
    EXPECT_EQ(Run(arguments), c.chosen) << "without --timeout, Enter";
  }
}

TEST_F(TimeoutTest, AKeyStopsTheCountdownForTheRestOfTheRun) {
  settings_.TimeoutSeconds = 10;
  // Down at 3 s: the line goes; Up at 13 s and Enter choose entry 1, where
  // a countdown still running would have chosen entry 2 at 10 s.
  RecordingHost& host = NewHost();
  host.Pause(3000).Press(kDownStroke).Pause(10000).Press(kUpStroke).Press(kEnterStroke);
  EXPECT_EQ(Run({"five.mnu"}), 1);
  EXPECT_EQ(host.timed_screens.size(), 3u);
  ASSERT_FALSE(host.screens.empty());
  for (const std::string& picture : host.screens) EXPECT_FALSE(ShowsCountdown(picture));
  EXPECT_EQ(RowOf(host.screens.front(), 19), std::string(80, '\xB0'))
      << "the backdrop under the line is back";
  EXPECT_EQ(host.Now(), 13000u);
}

TEST_F(TimeoutTest, EscAndTheMouseDuringTheCountdown) {
  settings_.TimeoutSeconds = 10;
  config_ = ScreenMachineConfig(25, true, true);
  RecordingHost& host = NewHost();
  host.Pause(4500).Press(kEscStroke);
  EXPECT_EQ(Run({"five.mnu", "0", "five.sav"}), 200);
  EXPECT_EQ(FileBytes("five.sav"), SaveBytes());
  RecordingHost& pointing = NewHost();
  pointing.Pause(1000).PointAt(1, 1).Pause(20000).Press(kEnterStroke);
  EXPECT_EQ(Run({"five.mnu"}), 1);
  EXPECT_EQ(pointing.Now(), 21000u) << "a pointer move stopped the countdown";
}

// With --timeout no screen waits longer for a key: the error screen and the
// menu's error line go on by themselves, with their usual exit codes.
TEST_F(TimeoutTest, ScreensThatWaitForAKeyGoOnAfterTheTimeout) {
  WriteFile("empty.mnu", "Only a heading\n\n");
  settings_.TimeoutSeconds = 2;
  NewHost();
  EXPECT_EQ(Run({"missing.mnu"}), 255);
  EXPECT_EQ(CurrentHost().Now(), 2000u);
  EXPECT_EQ(CurrentHost().sleeps, 1);
  NewHost();
  EXPECT_EQ(Run({"empty.mnu"}), 0);
  EXPECT_EQ(CurrentHost().Now(), 2000u);
  NewHost().Pause(500).Press(kSpaceStroke);
  EXPECT_EQ(Run({"missing.mnu"}), 255);
  EXPECT_EQ(CurrentHost().Now(), 500u) << "a key still answers the error screen";
}

TEST_F(TimeoutTest, ALongEntryIsCutSoThatTheLineFitsTheScreen) {
  WriteFile("long.mnu", "Long\n" + std::string(80, 'x') + "\n");
  settings_.TimeoutSeconds = 3600;
  NewHost().Press(kEscStroke);
  EXPECT_EQ(Run({"long.mnu"}), 200);
  ASSERT_FALSE(CurrentHost().timed_screens.empty());
  const std::string& first = CurrentHost().timed_screens.front().picture;
  std::string line;
  for (int row = 1; row <= 25; ++row) {
    if (RowOf(first, row).find(" chosen in ") != std::string::npos) line = RowOf(first, row);
  }
  EXPECT_EQ(line.size(), 79u) << "columns 1 to 80, the last a blank";
  EXPECT_TRUE(line.starts_with(" F1  xxx")) << line;
  EXPECT_TRUE(line.ends_with("xxx chosen in 3600 s")) << line;
}

}  // namespace
}  // namespace taviron
