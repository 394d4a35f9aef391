/*
 * Checks, through whole runs on the recording host, how a menu's starting entry is read from the
 * save file and how the choice is written back into it. Each test writes a menu and sometimes a
 * save file, queues keys on a fresh host from NewHost, calls Run, and then compares the exit code,
 * the file's bytes or the driver's final state. The second argument picks the byte of the record,
 * and an optional third names the file, which is TAVIRON.SAV when it is absent. Keys go to the
 * host made just before the Run that reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "driver/driver_state.h"
#include "driver_fixture.h"
#include "pc/pc_keys.h"

namespace taviron {
namespace {

class SaveFileTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    // Every test starts from this five-entry MENU.MNU, and a few overwrite it.
    WriteFile("MENU.MNU", MenuWithEntries(5));
  }

  // The entry the menu starts on: Enter chooses it at once.
  int StartingEntry(const std::vector<std::string>& arguments) {
    // The exit code is the chosen entry, so with Enter alone it reports where the menu started.
    NewHost().Press(kEnterStroke);
    return Run(arguments);
  }
  // Chooses entry n of the 5-entry menu by its function key.
  int Choose(int n, const std::vector<std::string>& arguments) {
    NewHost().Press(FunctionKey(n));
    return Run(arguments);
  }
};

TEST_F(SaveFileTest, RemembersTheChoiceButNeverTheLastEntryOrAnEscape) {
  // With no save file the menu starts on entry 1, and choosing it creates the file with 1 in byte
  // 7.
  EXPECT_EQ(StartingEntry({"MENU.MNU", "7"}), 1);
  EXPECT_EQ(FileBytes("TAVIRON.SAV"), SaveBytes({{7, 1}}));

  // Two Downs from entry 1 reach entry 3.
  NewHost().Press(kDownStroke).Press(kDownStroke).Press(kEnterStroke);
  EXPECT_EQ(Run({"MENU.MNU", "7"}), 3);
  EXPECT_EQ(FileBytes("TAVIRON.SAV"), SaveBytes({{7, 3}}));

  // Entry 5 is the menu's last, so byte 7 keeps 3.
  EXPECT_EQ(Choose(5, {"MENU.MNU", "7"}), 5);
  EXPECT_EQ(FileBytes("TAVIRON.SAV"), SaveBytes({{7, 3}}));

  NewHost().Press(kEscStroke);
  // Esc exits with 200 and writes nothing.
  EXPECT_EQ(Run({"MENU.MNU", "7"}), 200);
  EXPECT_EQ(FileBytes("TAVIRON.SAV"), SaveBytes({{7, 3}}));

  EXPECT_EQ(StartingEntry({"MENU.MNU", "7"}), 3);
  // Index 8 has nothing remembered, so it starts on 1, and its write-back sets byte 8 beside byte
  // 7.
  EXPECT_EQ(StartingEntry({"MENU.MNU", "8"}), 1);
  EXPECT_EQ(FileBytes("TAVIRON.SAV"), SaveBytes({{7, 3}, {8, 1}}));
}

TEST_F(SaveFileTest, NewFileHas256ZeroBytesBeforeAnyChoice) {
  NewHost().Press(kEscStroke);
  EXPECT_EQ(Run({"MENU.MNU", "7"}), 200);
  EXPECT_EQ(FileBytes("TAVIRON.SAV"), SaveBytes());
}

TEST_F(SaveFileTest, SavedValueOutsideTheEntriesStartsOnEntryOne) {
  const struct {
    int saved;
    int start;
  } cases[] = {{0, 1}, {1, 1}, {4, 4}, {5, 5}, {18, 1}, {19, 1}, {25, 1}, {255, 1}};
  for (const auto& c : cases) {
    WriteFile("TAVIRON.SAV", SaveBytes({{3, c.saved}}));
    EXPECT_EQ(StartingEntry({"MENU.MNU", "3"}), c.start) << c.saved;
  }
  // A value the menu has is kept until a new choice is written back.
  WriteFile("TAVIRON.SAV", SaveBytes({{3, 25}}));
  NewHost().Press(kEscStroke);
  EXPECT_EQ(Run({"MENU.MNU", "3"}), 200);
  EXPECT_EQ(FileBytes("TAVIRON.SAV"), SaveBytes({{3, 25}}));
  EXPECT_EQ(Choose(2, {"MENU.MNU", "3"}), 2);
  EXPECT_EQ(FileBytes("TAVIRON.SAV"), SaveBytes({{3, 2}}));
}

TEST_F(SaveFileTest, EighteenEntriesStartOnSavedEntryEighteen) {
  // With 18 entries a saved 18 is accepted, where the five-entry menu turns 18 into 1.
  WriteFile("BIG.MNU", MenuWithEntries(18));
  WriteFile("TAVIRON.SAV", SaveBytes({{0, 18}}));
  EXPECT_EQ(StartingEntry({"BIG.MNU", "0"}), 18);
}

TEST_F(SaveFileTest, ShortFileIsNotUsedAndLeftAsItWas) {
  // At 0, 100 and 255 bytes the file is too short, so a byte of 3 would not start the menu on 3:
  // it starts on 1 and the file stays as written.
  for (const std::size_t size : {0u, 100u, 255u}) {
    const std::string bytes(size, '\x03');
    WriteFile("TAVIRON.SAV", bytes);
    EXPECT_EQ(StartingEntry({"MENU.MNU", "3"}), 1) << size;
    EXPECT_EQ(Choose(2, {"MENU.MNU", "3"}), 2) << size;
    EXPECT_EQ(FileBytes("TAVIRON.SAV"), bytes) << size;
    EXPECT_FALSE(EndedDriver().SaveFileUsable) << size;
  }
}

TEST_F(SaveFileTest, BytesPastTheRecordAreNeverTouched) {
  std::string bytes = SaveBytes({{7, 4}, {8, 9}});
  // Tail bytes differ from each other and from zero, so any overwrite shows.
  for (int i = 0; i < 44; ++i) bytes += static_cast<char>(0xA0 + i);
  WriteFile("TAVIRON.SAV", bytes);
  EXPECT_EQ(StartingEntry({"MENU.MNU", "7"}), 4);
  EXPECT_EQ(FileBytes("TAVIRON.SAV"), bytes);
  // Up from the remembered entry 4 chooses 3, and only byte 7 changes.
  NewHost().Press(kUpStroke).Press(kEnterStroke);
  EXPECT_EQ(Run({"MENU.MNU", "7"}), 3);
  bytes[7] = 3;
  EXPECT_EQ(FileBytes("TAVIRON.SAV"), bytes);
}

TEST_F(SaveFileTest, UnusableNamesAreNeitherCreatedNorChanged) {
  // A directory named as the save file is left a directory.
  std::filesystem::create_directories(Path("DIR.SAV"));
  EXPECT_EQ(Choose(2, {"MENU.MNU", "1", "DIR.SAV"}), 2);
  EXPECT_TRUE(std::filesystem::is_directory(Path("DIR.SAV")));
  EXPECT_FALSE(EndedDriver().SaveFileUsable);

  // A file in a missing folder creates neither.
  EXPECT_EQ(Choose(2, {"MENU.MNU", "1", "nodir/MY.SAV"}), 2);
  EXPECT_FALSE(Exists("nodir"));
  EXPECT_FALSE(EndedDriver().SaveFileUsable);
}

TEST_F(SaveFileTest, ReadOnlyFileIsNotUsed) {
  const std::string bytes = SaveBytes({{1, 4}});
  WriteFile("RO.SAV", bytes);
  namespace fs = std::filesystem;
  fs::permissions(Path("RO.SAV"), fs::perms::owner_read);
  // If the file still opens for appending, the permissions don't bind this user, so the test
  // restores them and skips.
  if (std::ofstream(Path("RO.SAV"), std::ios::app)) {
    fs::permissions(Path("RO.SAV"), fs::perms::owner_all);
    GTEST_SKIP() << "this user may write read-only files";
  }
  EXPECT_EQ(StartingEntry({"MENU.MNU", "1", "RO.SAV"}), 1);
  EXPECT_EQ(Choose(2, {"MENU.MNU", "1", "RO.SAV"}), 2);
  // Write permission comes back before the bytes are read and compared.
  fs::permissions(Path("RO.SAV"), fs::perms::owner_all);
  EXPECT_EQ(FileBytes("RO.SAV"), bytes);
}

TEST_F(SaveFileTest, NamedFileIsFoundAsDosFindsItAndCreatedAsTyped) {
  WriteFile("Old.Sav", SaveBytes({{2, 4}}));
  // The name is matched without regard to case: old.sav finds Old.Sav.
  EXPECT_EQ(StartingEntry({"MENU.MNU", "2", "old.sav"}), 4);
  // Arguments after the third are ignored, and the write-back goes to the file found.
  EXPECT_EQ(Choose(3, {"MENU.MNU", "2", "OLD.SAV", "ignored", "also ignored"}), 3);
  EXPECT_EQ(FileBytes("Old.Sav"), SaveBytes({{2, 3}}));

  // A name that matches nothing is created with the case as typed, and TAVIRON.SAV is not made.
  EXPECT_EQ(Choose(3, {"MENU.MNU", "2", "new.sav"}), 3);
  EXPECT_EQ(FileBytes("new.sav"), SaveBytes({{2, 3}}));
  EXPECT_FALSE(Exists("TAVIRON.SAV"));
}

// The program's own directory is a second place for the menu file only.
TEST_F(SaveFileTest, ProgramDirectoryIsNotSearchedForTheSaveFile) {
  WriteFile("bin/TAVIRON.SAV", SaveBytes({{4, 3}}));
  EXPECT_EQ(StartingEntry({"MENU.MNU", "4"}), 1);
  // The copy in bin remembers 3 for index 4, yet the run starts on 1 and writes a new TAVIRON.SAV.
  EXPECT_EQ(FileBytes("TAVIRON.SAV"), SaveBytes({{4, 1}}));
  EXPECT_EQ(FileBytes("bin/TAVIRON.SAV"), SaveBytes({{4, 3}}));
}

// With an empty line at the end the menu holds one entry more than it shows,
// so its last visible line is remembered like any other.
TEST_F(SaveFileTest, TrailingEmptyLineMakesTheLastVisibleEntryRemembered) {
  WriteFile("MENU.MNU", "Heading\r\nOne\r\nTwo\r\nQuit\r\n\r\n");
  EXPECT_EQ(Choose(3, {"MENU.MNU", "6"}), 3);
  // The empty line counts as a fourth entry, so Quit under F3 is not the last and its 3 is
  // written.
  EXPECT_EQ(EndedDriver().EntryCount, 4);
  EXPECT_EQ(FileBytes("TAVIRON.SAV"), SaveBytes({{6, 3}}));
}

}  // namespace
}  // namespace taviron
