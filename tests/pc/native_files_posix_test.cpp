// What the DOS files may be on a POSIX host: a text file anything that reads
// but a directory, a record file a regular file only.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "dos_files_fixture.h"
#include "pc/dos_files.h"

namespace taviron {
namespace {

namespace fs = std::filesystem;

using NativeFilesTest = DosFilesTest;

struct FileKindCase {
  const char* what;
  std::function<std::string(const fs::path&)> make;  // makes it, returns the name to open
  int text_status;                                   // opened as a text file
  int records_status;                                // opened as a record file
};

TEST_F(NativeFilesTest, TextFilesAreAnythingButADirectoryAndRecordFilesOnlyRegularFiles) {
  const FileKindCase cases[] = {
      {"regular file",
       [](const fs::path& d) {
         std::ofstream(d / "plain.sav") << std::string(256, '\0');
         return "plain.sav";
       },
       0, 0},
      {"directory",
       [](const fs::path& d) {
         fs::create_directory(d / "adir");
         return "adir";
       },
       5, 5},
      {"link to itself",
       [](const fs::path& d) {
         fs::create_symlink("loop", d / "loop");
         return "loop";
       },
       3, 3},
      {"pipe without a writer",  // opens at once; a read waits for a writer
       [](const fs::path& d) {
         mkfifo((d / "fifo").c_str(), 0600);
         return "fifo";
       },
       0, 5},
      {"device", [](const fs::path&) { return "/dev/zero"; }, 0, 5},
  };
  for (const FileKindCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = c.make(directory_);
    DosFile file;
    OpenTextRead(file, name);
    EXPECT_EQ(FileStatus(), c.text_status);
    CloseFile(file);
    OpenRecords(file, name);
    EXPECT_EQ(FileStatus(), c.records_status);
    CloseFile(file);
    if (c.records_status == 0) continue;
    CreateRecords(file, name);
    EXPECT_EQ(FileStatus(), c.records_status);
    CloseFile(file);
  }
}

// A FIFO read before its first writer came has nothing yet, which is no end:
// the reader waits for the writer, then reads what it writes, in pieces, up
// to the end it makes by closing the FIFO.
TEST_F(NativeFilesTest, AFifoIsReadFromItsFirstWriterToItsEnd) {
  const fs::path fifo = directory_ / "menu.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  DosFile file;
  OpenTextRead(file, "menu.fifo");
  ASSERT_EQ(FileStatus(), 0);
  std::thread writer([&fifo] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    for (const std::string_view piece : {"Heading\n", "One\n"}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_EQ(write(fd, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
    }
    close(fd);
  });
  std::string text(64, '\0');
  text.resize(ReadBytes(file, text.data(), text.size()));
  writer.join();
  EXPECT_EQ(text, "Heading\nOne\n");
  EXPECT_EQ(ReadBytes(file, text.data(), text.size()), 0u);
  CloseFile(file);
}

// A terminal as a record file would wait for a line typed on it.
TEST_F(NativeFilesTest, ATerminalIsNoRecordFile) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  DosFile file;
  OpenRecords(file, ptsname(master));
  EXPECT_EQ(FileStatus(), 5);
  CloseFile(file);
  close(master);
}

}  // namespace
}  // namespace taviron
