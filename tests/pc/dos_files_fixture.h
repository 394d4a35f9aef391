// DOS files on the native file system for the PC tests: a fresh
// folder per test as the machine's current directory, and the PC's run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "hosts/memory/memory_host.h"
#include "pc/dos_files.h"
#include "pc/pc_run.h"
#include "pc/startup.h"

namespace taviron {

class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() /
                 ("taviron-files-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory_);
    BeginNewRun(run_);
    StartPc(host_, {.current_directory = directory_.string()});
  }
  void TearDown() override {
    run_.reset();  // closes what the test left open
    std::filesystem::remove_all(directory_);
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(directory_ / name, std::ios::binary) << bytes;
  }
  std::string FileBytes(const std::string& name) {
    std::ifstream in(directory_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string ReadAll(const std::string& name) {
    DosFile file;
    OpenTextRead(file, name);
    EXPECT_EQ(FileStatus(), 0);
    std::string text(256, '\0');
    text.resize(ReadBytes(file, text.data(), text.size()));
    CloseFile(file);
    return text;
  }

  std::filesystem::path directory_;
  MemoryHost host_;
  std::unique_ptr<PcRun> run_;
};

}  // namespace taviron
