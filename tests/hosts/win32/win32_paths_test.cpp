// File names as the Windows program passes them: UTF-8 from the command line
// or code page 437 text, with "\", drive letters and any case, reaching the
// file system as Unicode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "hosts/memory/memory_host.h"
#include "native/native_paths.h"
#include "pc/dos_files.h"
#include "pc/machine.h"
#include "pc/pc_font.h"
#include "pc/pc_run.h"
#include "pc/startup.h"

namespace taviron {
namespace {

namespace fs = std::filesystem;

class WindowsPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() /
                 ("taviron-paths-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(directory_);
  }
  void TearDown() override {
    run_.reset();  // closes what the test left open
    fs::remove_all(directory_);
  }
  void Start(std::string current_directory) {
    BeginNewRun(run_);
    StartPc(host_, {.current_directory = std::move(current_directory)});
  }
  // The first line of the file the program opens under a name, or the
  // status of the failed open.
  std::string FirstLine(const std::string& name) {
    DosFile file;
    OpenTextRead(file, name);
    if (const int status = FileStatus(); status != 0) return "status " + std::to_string(status);
    char bytes[64];
    const std::string text(bytes, ReadBytes(file, bytes, sizeof bytes));
    CloseFile(file);
    return text.substr(0, text.find('\r'));
  }
  fs::path directory_;
  MemoryHost host_;
  std::unique_ptr<PcRun> run_;
};

TEST_F(WindowsPathsTest, NamesBeyondAsciiAreCodePage437) {
  std::ofstream(directory_ / u"MEN\u00DC \u00E9t\u00E9.MNU") << "accented\r\n";
  Start(directory_.string());
  EXPECT_EQ(FirstLine("MEN\x9A \x82t\x82.MNU"), "accented");
  EXPECT_EQ(FirstLine("men\x9A \x82t\x82.mnu"), "accented");

  DosFile file;
  CreateRecords(file, "SAVE\x94.SAV");
  EXPECT_EQ(FileStatus(), 0);
  CloseFile(file);
  EXPECT_TRUE(fs::exists(directory_ / u"SAVE\u00F6.SAV"));
}

// An argument from the command line is UTF-8: a name with characters code
// page 437 lacks opens by its Unicode name, and messages show it upper-cased
// in the run's font, its characters as typed where code page 437 has no
// capital for them.
TEST_F(WindowsPathsTest, Utf8NamesOpenByTheirUnicodeNames) {
  std::ofstream(directory_ / u"\u0141\u00F3d\u017A menu.mnu") << "unicode\r\n";
  Start(directory_.string());
  const std::string utf8_name =
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA menu.mnu";
  EXPECT_EQ(FirstLine(utf8_name), "unicode");
  const std::string shown = FontText(Pc().font.table, ShownName(utf8_name, Pc().font));
  EXPECT_EQ(shown.find('?'), std::string::npos) << shown;
  EXPECT_TRUE(shown.starts_with("\xC5\x81")) << shown;
  EXPECT_TRUE(shown.ends_with("D\xC5\xBA MENU.MNU")) << shown;
}

TEST_F(WindowsPathsTest, DriveLettersBackslashesAndAnyCase) {
  fs::create_directories(directory_ / "Menus");
  std::ofstream(directory_ / "Menus" / "Main.mnu") << "main\r\n";
  Start("");
  std::string absolute = (directory_ / "MENUS" / "MAIN.MNU").string();
  EXPECT_EQ(absolute[1], ':');  // a drive letter
  EXPECT_EQ(FirstLine(absolute), "main");

  Start(directory_.string());
  EXPECT_EQ(FirstLine("menus\\main.mnu"), "main");
  EXPECT_EQ(FirstLine("MENUS/MAIN.MNU"), "main");
  EXPECT_EQ(FirstLine("MENUS\\NONE.MNU"), "status 2");
  EXPECT_EQ(FirstLine("NODIR\\MAIN.MNU"), "status 3");
}

}  // namespace
}  // namespace taviron
