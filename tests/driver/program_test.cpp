/*
 * Runs the whole program through the driver fixture and checks what each set of arguments leads
 * to: where a menu file is found and how it is named in errors, and how empty arguments, help
 * requests, bad save indices and long paths are handled. It also checks that every way out returns
 * its exit code and leaves cursor, colours, screen and video mode as at start-up. Keys are queued
 * on a fresh host with NewHost before each Run, and results are read afterwards from the host and
 * the ended machine or driver. Exit codes seen: the chosen entry's number, 200 for Esc or Alt-X,
 * 250 for help, 255 for fatal errors and Ctrl-Break, and 0 when no entry has text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../run_screen.h"
#include "driver/driver_state.h"
#include "driver_fixture.h"
#include "pc/machine.h"
#include "pc/pc_keys.h"
#include "pc/text_console.h"

namespace taviron {
namespace {

using ProgramTest = DriverTest;

TEST_F(ProgramTest, NoArgumentsShowsTheDefaultMenuAndRemembersNothing) {
  WriteFile("TAVIRON.MNU", MenuWithEntries(3));
  NewHost().Press(kDownStroke).Press(kEnterStroke);
  // No save file argument means no TAVIRON.SAV, even after a choice.
  EXPECT_EQ(Run({}), 2);
  EXPECT_NE(CurrentHost().screens.at(0).find("Entry 3"), std::string::npos);
  EXPECT_FALSE(Exists("TAVIRON.SAV"));
}

TEST_F(ProgramTest, NoArgumentsWithoutDefaultMenuIsAnErrorWithoutTheProgramDirectory) {
  // The only default menu lies in bin, the program directory, and is not used when no arguments
  // are given, so the run fails with the batch file message.
  WriteFile("bin/TAVIRON.MNU", MenuWithEntries(3));
  EXPECT_EQ(RunToError({}), 255);
  EXPECT_TRUE(ErrorShown({"This program should not be run directly",
                          "Please check the directory for a batch (.BAT) file"}));
}

// A script's empty variable passes an empty argument: it counts as none.
TEST_F(ProgramTest, EmptyArgumentsCountAsNone) {
  WriteFile("MENU.MNU", MenuWithEntries(3));
  NewHost().Press(kDownStroke).Press(kEnterStroke);
  EXPECT_EQ(Run({"MENU.MNU", "", ""}), 2);
  EXPECT_FALSE(Exists("TAVIRON.SAV"));

  NewHost().Press(kDownStroke).Press(kEnterStroke);
  // Empty arguments are skipped, so "4" becomes the save index and MY.SAV the save file; Down then
  // Enter saves 2 at index 4.
  EXPECT_EQ(Run({"MENU.MNU", "", "4", "", "MY.SAV"}), 2);
  EXPECT_EQ(FileBytes("MY.SAV"), SaveBytes({{4, 2}}));

  // A lone empty argument is the same as none: with no TAVIRON.MNU here it gives the same error as
  // a run without arguments.
  EXPECT_EQ(RunToError({""}), 255);
  EXPECT_TRUE(ErrorShown({"This program should not be run directly",
                          "Please check the directory for a batch (.BAT) file"}));
}

TEST_F(ProgramTest, HelpRequestWinsOverEverythingAndOpensNothing) {
  std::string first_screen;
  // Each spelling is a help request, even with the bad index "7x" and a save file after it: exit
  // 250, no screens recorded by the host, and the same help picture every time.
  for (const char* request : {"/?", "?", "-?", "\\?", "help", "HELP", "Help", "h", "/"}) {
    NewHost();
    EXPECT_EQ(Run({request, "7x", "MY.SAV"}), 250) << request;
    EXPECT_TRUE(CurrentHost().screens.empty()) << request;
    // The first request's picture becomes the reference the later ones must match.
    if (first_screen.empty()) first_screen = ScreenPicture(EndedMachine());
    EXPECT_EQ(ScreenPicture(EndedMachine()), first_screen) << request;
  }
  EXPECT_NE(first_screen.find("Purpose:"), std::string::npos);
  EXPECT_FALSE(Exists("MY.SAV"));
}

TEST_F(ProgramTest, MenuFileIsFoundWithoutRegardToCaseThenInTheProgramDirectory) {
  // "here.mnu" matches Here.Mnu despite case; "there.mnu" is not in the current directory, so
  // bin/THERE.MNU is used.
  WriteFile("Here.Mnu", MenuWithEntries(3));
  WriteFile("bin/THERE.MNU", MenuWithEntries(4));
  NewHost().Press(kEndStroke).Press(kEnterStroke);
  EXPECT_EQ(Run({"here.mnu"}), 3);
  NewHost().Press(kEndStroke).Press(kEnterStroke);
  EXPECT_EQ(Run({"there.mnu"}), 4);
  // ShownHere gives the expected name for the host: as typed on POSIX, upper-cased on Windows.
  EXPECT_EQ(EndedDriver().MenuFileName.Str(), ShownHere("there.mnu", "THERE.MNU"));
}

// A program file renamed to a short name looks in its own directory too.
TEST_F(ProgramTest, ProgramDirectoryIsThatOfTheWholePath) {
  WriteFile("bin/THERE.MNU", MenuWithEntries(4));
  config_.current_directory = directory_.string();
  // The first argument is the program's full path; its folder, bin, serves as the program
  // directory although the file is named "tv".
  config_.arguments = {(directory_ / "bin" / "tv").string(), "there.mnu"};
  NewHost().Press(kEndStroke).Press(kEnterStroke);
  EXPECT_EQ(RunProgram(CurrentHost(), config_), 4);
}

// The error names the first attempt's failure, in the current directory,
// unless that attempt found no file; then the program directory's. The name
// shows as typed on POSIX, upper-cased on Windows.
TEST_F(ProgramTest, MenuFileThatCannotBeOpenedIsNamedAsTheSystemShowsNames) {
  WriteFile("bin/sub/none.mnu", MenuWithEntries(3));
  std::filesystem::create_directories(Path("adir"));
  // adir and bin/bindir.mnu are folders; opening one as a menu gives "File access denied", whether
  // it is here or only in the program directory.
  std::filesystem::create_directories(Path("bin/bindir.mnu"));
  const struct {
    const char* argument;
    Shown shown;
  } cases[] = {
      {"nope.mnu", {ShownHere("Can not open nope.mnu", "Can not open NOPE.MNU"), "File not found"}},
      {"Sub/None.mnu",
       {ShownHere("Can not open Sub/None.mnu", "Can not open SUB/NONE.MNU"),
        "Invalid path or file name"}},
      {"sub\\none.mnu",
       {ShownHere("Can not open sub\\none.mnu", "Can not open SUB\\NONE.MNU"),
        "Invalid path or file name"}},
      {"adir", {ShownHere("Can not open adir", "Can not open ADIR"), "File access denied"}},
      {"bindir.mnu",
       {ShownHere("Can not open bindir.mnu", "Can not open BINDIR.MNU"), "File access denied"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunToError({c.argument}), 255) << c.argument;
    EXPECT_TRUE(ErrorShown(c.shown)) << c.argument;
  }
}

// A menu file in the current directory that cannot be read still leaves the
// program directory's to try.
TEST_F(ProgramTest, UnreadableMenuFileHereGivesWayToTheProgramDirectorys) {
  // A folder named MENU.MNU here cannot be read as a file, so bin/MENU.MNU is used and End chooses
  // its third entry.
  std::filesystem::create_directories(Path("MENU.MNU"));
  WriteFile("bin/MENU.MNU", MenuWithEntries(3));
  NewHost().Press(kEndStroke).Press(kEnterStroke);
  EXPECT_EQ(Run({"MENU.MNU"}), 3);
}

// The host hears of every fatal error once, with the title and detail shown.
TEST_F(ProgramTest, FatalErrorsAreReportedToTheHost) {
  EXPECT_EQ(RunToError({"NOPE.MNU"}), 255);
  // The report joins title and detail with " | ".
  EXPECT_EQ(CurrentHost().fatal_reports,
            std::vector<std::string>{"Can not open NOPE.MNU | File not found"});
  WriteFile("MENU.MNU", MenuWithEntries(3));
  NewHost().Press(kEscStroke);
  // Esc ends with 200, which is no fatal error, so nothing is reported.
  EXPECT_EQ(Run({"MENU.MNU"}), 200);
  EXPECT_TRUE(CurrentHost().fatal_reports.empty());
}

TEST_F(ProgramTest, SetNullDirLeavesTheProgramDirectoryOut) {
  WriteFile("bin/THERE.MNU", MenuWithEntries(4));
  // With nulldir set in the environment, bin/THERE.MNU is not tried, so the current directory's
  // "File not found" is shown.
  config_.environment = {"nulldir=1"};
  EXPECT_EQ(RunToError({"There.mnu"}), 255);
  EXPECT_TRUE(ErrorShown(
      {ShownHere("Can not open There.mnu", "Can not open THERE.MNU"), "File not found"}));
}

// Paths are never cut for opening, however long; messages are.
TEST_F(ProgramTest, LongPathsOpenWhole) {
  // 26 + 25 + 40 + 31 = 122 characters: the whole path opens while MenuFileName keeps only 80.
  const std::string deep = "a-rather-long-folder-name/another-long-folder-name/" +
                           std::string(40, 'f') + "/menu-file-with-a-long-name.mnu";
  WriteFile(deep, MenuWithEntries(3));
  NewHost().Press(kEnterStroke);
  EXPECT_EQ(Run({deep}), 1);
  EXPECT_EQ(EndedDriver().MenuFileName.size(), 80u);

  config_.arguments.clear();
  // This program folder path is longer than forty characters; the menu in it must still be found
  // through the full program path.
  const std::string program_folder = "a-program-folder-deeper-than-forty-characters/bin";
  WriteFile(program_folder + "/THERE.MNU", MenuWithEntries(3));
  NewHost().Press(kEnterStroke);
  config_.current_directory = directory_.string();
  config_.arguments = {(directory_ / program_folder / "taviron").string(), "there.mnu"};
  EXPECT_EQ(RunProgram(CurrentHost(), config_), 1);
}

TEST_F(ProgramTest, BadSaveIndexIsReportedAfterTheMenuFile) {
  WriteFile("MENU.MNU", MenuWithEntries(3));
  // With a missing menu file and a bad index, the menu file's error is the one shown.
  EXPECT_EQ(RunToError({"NOPE.MNU", "7x"}), 255);
  EXPECT_TRUE(ErrorShown({"Can not open NOPE.MNU", "File not found"}));

  // A trailing letter, no digits, a fraction and 2147483648, one past the largest 32-bit signed
  // value, are all rejected before MY.SAV is made.
  for (const char* typed : {"7x", "$", "1.5", "2147483648"}) {
    EXPECT_EQ(RunToError({"MENU.MNU", typed, "MY.SAV"}), 255) << typed;
    EXPECT_TRUE(ErrorShown({"Invalid \"nnn\" value", typed})) << typed;
  }
  EXPECT_FALSE(Exists("MY.SAV"));
}

TEST_F(ProgramTest, EveryWayOutRestoresCursorAndColours) {
  WriteFile("MENU.MNU", MenuWithEntries(4));
  WriteFile("EMPTY.MNU", "Heading\r\n\r\n");
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<KeyStroke> keys;
    bool brk;
    int code;
  } cases[] = {
      {"choice", {"MENU.MNU"}, {kDownStroke, kEnterStroke}, false, 2},
      {"last entry", {"MENU.MNU"}, {kUpStroke, kEnterStroke}, false, 4},
      {"Esc", {"MENU.MNU"}, {kEscStroke}, false, 200},
      {"Alt-X", {"MENU.MNU"}, {kAltXStroke}, false, 200},
      {"Ctrl-Break", {"MENU.MNU"}, {}, true, 255},
      {"fatal error", {"NONE.MNU"}, {kSpaceStroke}, false, 255},
      {"no entry with text", {"EMPTY.MNU"}, {kSpaceStroke}, false, 0},
      {"help", {"/?"}, {}, false, 250},
  };
  // 0x1E is the start-up attribute the text console must hold again at the end of every case.
  config_.start_attribute = 0x1E;
  for (const auto& c : cases) {
    RecordingHost& host = NewHost();
    for (const KeyStroke key : c.keys) host.Press(key);
    // The Ctrl-Break case presses no key and ends through the host's break alone.
    if (c.brk) host.Break();
    EXPECT_EQ(Run(c.arguments), c.code) << c.what;
    EXPECT_EQ(CurrentHost().exit_code(), c.code) << c.what;
    // Bit 0x20 of the cursor's top scan line hides the cursor on the PC; with it clear and top not
    // below bottom, a visible cursor is back.
    EXPECT_EQ(EndedMachine().cursor_top & 0x20, 0) << c.what;
    EXPECT_LE(EndedMachine().cursor_top, EndedMachine().cursor_bottom) << c.what;
    EXPECT_EQ(CurrentHost().text_console_at_end.attribute, 0x1E) << c.what;
  }
}

// After the menu or an error screen the screen is cleared in the start-up
// colours and the start-up video mode is set again.
TEST_F(ProgramTest, CleanUpClearsTheScreenAndRestoresTheMode) {
  WriteFile("MENU.MNU", MenuWithEntries(4));
  const struct {
    const char* argument;
    KeyStroke key;
    int code;
  } cases[] = {{"MENU.MNU", kEnterStroke, 1},
               {"MENU.MNU", kEscStroke, 200},
               {"NONE.MNU", kSpaceStroke, 255}};
  // For 25 and 50 rows alike, mode 3 must be set again with the BIOS row count restored, and every
  // row left blank in 0x1E.
  for (const int rows : {25, 50}) {
    config_.rows = static_cast<std::uint8_t>(rows);
    config_.start_attribute = 0x1E;
    for (const auto& c : cases) {
      NewHost().Press(c.key);
      EXPECT_EQ(Run({c.argument}), c.code) << c.argument;
      EXPECT_EQ(EndedMachine().video_mode, 3) << c.argument;
      EXPECT_EQ(EndedMachine().bios_rows_minus_one + 1, rows) << c.argument;
      const std::string blank_row(80, ' ');
      for (int row = 1; row <= rows; ++row) {
        ASSERT_EQ(ScreenRowText(row, EndedMachine()), blank_row) << c.argument << " row " << row;
        ASSERT_EQ(ScreenAttribute(1, row, EndedMachine()), 0x1E) << c.argument << " row " << row;
      }
    }
  }
}

}  // namespace
}  // namespace taviron
