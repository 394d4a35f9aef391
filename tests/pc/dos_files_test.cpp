/*
 * Exercises the DOS-style file layer against real files in a fresh temporary folder that the
 * DosFilesTest fixture makes for each test. Text reads return raw bytes, names resolve without
 * regard to case or separator, and failures surface as DOS status codes that FileStatus reports
 * once and then clears. Record files move whole 256-byte records, report short transfers through
 * the status and can be patched a byte at a time. The last test covers SplitPath, which touches no
 * files.
 */
#include "pc/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dos_files_fixture.h"

namespace taviron {
namespace {

namespace fs = std::filesystem;

TEST_F(DosFilesTest, TextFilesReadTheirBytesAsTheyStand) {
  // CRLF, a bare LF, Ctrl-Z and 0xFF must all come back unchanged: there is no line-end
  // translation and no stop at Ctrl-Z.
  const std::string bytes = "line\r\nbare\nfeed\x1A after Ctrl-Z\xFF";
  WriteFile("menu.txt", bytes);
  DosFile file;
  OpenTextRead(file, "menu.txt");
  EXPECT_EQ(FileStatus(), 0);
  std::string got(64, '\0');
  // The first read asks for 10 bytes, "line\r\nbare". The second read takes the rest, and a third
  // read returns 0 at the end.
  got.resize(ReadBytes(file, got.data(), 10));
  EXPECT_EQ(got, bytes.substr(0, 10));
  got.resize(64);
  got.resize(ReadBytes(file, got.data(), got.size()));
  EXPECT_EQ(got, bytes.substr(10));
  EXPECT_EQ(ReadBytes(file, got.data(), got.size()), 0u);
  CloseFile(file);
}

TEST_F(DosFilesTest, NamesAreFoundWithoutRegardToCase) {
  fs::create_directories(directory_ / "Menus");
  WriteFile("Menus/Main.mnu", "Heading\r\n");
  EXPECT_EQ(ReadAll("MENUS/MAIN.MNU"), "Heading\r\n");
  EXPECT_EQ(ReadAll("menus\\main.mnu"), "Heading\r\n");
  // An absolute path is also looked up without regard to case, one component at a time.
  EXPECT_EQ(ReadAll((directory_ / "MENUS" / "MAIN.MNU").string()), "Heading\r\n");
}

TEST_F(DosFilesTest, OpenFailuresGiveDosCodes) {
  DosFile file;
  OpenTextRead(file, "missing.mnu");
  // The codes are DOS ones: 2 for a file not found, 3 for a path not found, 5 for access denied
  // and 4 for too many open files. 103 is reported for an operation on a file that is not open.
  EXPECT_EQ(FileStatus(), 2);
  EXPECT_EQ(FileStatus(), 0);  // reading the status resets it
  OpenTextRead(file, "nodir/missing.mnu");
  EXPECT_EQ(FileStatus(), 3);
  WriteFile("readonly.sav", std::string(256, '\0'));
  fs::permissions(directory_ / "readonly.sav", fs::perms::owner_read | fs::perms::group_read);
  OpenRecords(file, "readonly.sav");
  const int code = FileStatus();
  // The append probe shows whether the permission bits bind this user, and code 5 is only checked
  // when they do.
  if (!std::ofstream(directory_ / "readonly.sav", std::ios::app)) {
    EXPECT_EQ(code, 5);  // unless this user may write anyway (root)
  }
  fs::permissions(directory_ / "readonly.sav", fs::perms::owner_all);  // so that it can go
  CloseFile(file);
  char byte;
  // A read after CloseFile transfers nothing and sets status 103.
  EXPECT_EQ(ReadBytes(file, &byte, 1), 0u);
  EXPECT_EQ(FileStatus(), 103);
}

TEST_F(DosFilesTest, RecordsReadAndWriteWholeAndReportShortTransfers) {
  DosFile file;
  CreateRecords(file, "new.sav");
  EXPECT_EQ(FileStatus(), 0);
  Record record{};
  record[7] = 3;
  WriteRecord(file, record);
  EXPECT_EQ(FileStatus(), 0);
  CloseFile(file);
  // The file holds exactly one 256-byte record: 7 zeros, the 3, then 248 zeros.
  EXPECT_EQ(FileBytes("new.sav"), std::string(7, '\0') + '\3' + std::string(248, '\0'));

  WriteFile("short.sav", std::string(100, '\1'));
  OpenRecords(file, "SHORT.SAV");
  EXPECT_EQ(FileStatus(), 0);
  ReadRecord(file, record);
  // A short read reports the number of bytes it got as the status, so a 100-byte file gives 100
  // instead of 0. The file is not extended.
  EXPECT_EQ(FileStatus(), 100);
  CloseFile(file);
  EXPECT_EQ(FileBytes("short.sav"), std::string(100, '\1'));

  WriteFile("long.sav", std::string(300, '\2'));
  OpenRecords(file, "long.sav");
  ReadRecord(file, record);
  EXPECT_EQ(FileStatus(), 0);
  // WriteFileByte changes only offset 9 in place; the other 299 bytes stay 2.
  WriteFileByte(file, 9, 5);
  EXPECT_EQ(FileStatus(), 0);
  CloseFile(file);
  std::string expected(300, '\2');
  expected[9] = '\5';
  EXPECT_EQ(FileBytes("long.sav"), expected);
}

TEST_F(DosFilesTest, FilledRecordsAppearWholeAndKeepAFileThatExists) {
  DosFile file;
  Record record{};
  record[3] = 9;
  CreateFilledRecords(file, "fresh.sav", record);
  EXPECT_EQ(FileStatus(), 0);
  Record read{};
  ReadRecord(file, read);  // open at record 0
  EXPECT_EQ(FileStatus(), 0);
  EXPECT_EQ(read, record);
  CloseFile(file);

  // Another program created the file first: its bytes stay and it is opened.
  WriteFile("taken.sav", std::string(256, '\4'));
  CreateFilledRecords(file, "taken.sav", record);
  EXPECT_EQ(FileStatus(), 0);
  ReadRecord(file, read);
  EXPECT_EQ(read[3], 4);
  CloseFile(file);
  EXPECT_EQ(FileBytes("taken.sav"), std::string(256, '\4'));

  // A missing directory gives 3. The entry count of 2 (fresh.sav and taken.sav) shows that the
  // failed create leaves nothing behind.
  CreateFilledRecords(file, "missing/dir.sav", record);
  EXPECT_EQ(FileStatus(), 3);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory_)) ++entries;
  EXPECT_EQ(entries, 2) << "no temporary file is left behind";
}

TEST_F(DosFilesTest, TooManyOpenFiles) {
  WriteFile("a.txt", "x");
  // Sixteen opens of one file exceed what the layer allows open at once, which leaves status 4.
  // CloseAllFiles then releases those that succeeded.
  std::vector<DosFile> files(16);
  for (DosFile& file : files) OpenTextRead(file, "a.txt");
  EXPECT_EQ(FileStatus(), 4);
  CloseAllFiles();
}

TEST(SplitPathTest, DirectoryNameAndExtension) {
  const struct {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
  } cases[] = {
      {"C:\\TOOLS\\TAVIRON.EXE", "C:\\TOOLS\\", "TAVIRON", ".EXE"},
      {"/usr/share/menus/main.menu.txt", "/usr/share/menus/", "main", ".menu.txt"},
      {"A:MENU", "A:", "MENU", ""},
      {"plain", "", "plain", ""},
      {"dir.d/name", "dir.d/", "name", ""},
      {"", "", "", ""},
  };
  // The extension starts at the first dot of the name, so main.menu.txt splits into main and
  // .menu.txt. A dot in a directory such as dir.d/ does not count. A drive prefix such as A:
  // belongs to the directory part.
  for (const auto& c : cases) {
    const PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
  }
}

}  // namespace
}  // namespace taviron
