// The save file under stress: whole runs of the program in forked processes,
// many at once on one save file, and runs killed at random moments. Every run
// that chose an entry keeps it, whatever the others did meanwhile, and a run
// killed at any moment leaves a save file that the next run uses, and no
// other file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "driver/program.h"
#include "hosts/memory/memory_host.h"
#include "pc/pc_keys.h"

namespace taviron {
namespace {

constexpr int kEntries = 5;  // the last one ("Quit") is never remembered

// The entry that the run for a save index chooses: 1 to 4, never the last.
int EntryFor(int index) { return 1 + index % (kEntries - 1); }

class SaveFileStressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() /
                 ("taviron-stress-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    std::string menu = "Stress\r\n";
    for (int i = 1; i <= kEntries; ++i) menu += "Entry " + std::to_string(i) + "\r\n";
    std::ofstream(directory_ / "STRESS.MNU", std::ios::binary) << menu;
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::filesystem::path SavePath() const { return directory_ / "STRESS.SAV"; }

  std::string SaveBytes() const {
    std::ifstream in(SavePath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // One whole run on the in-memory host: save index `index`, entry `entry`
  // chosen with Down keys and Enter. Returns the exit code.
  int Run(int index, int entry) const {
    MemoryHost host;
    for (int i = 1; i < entry; ++i) host.Press(kDownStroke);
    host.Press(kEnterStroke);
    MachineConfig config;
    config.arguments = {(directory_ / "taviron").string(), "stress.mnu", std::to_string(index),
                        "STRESS.SAV"};
    config.current_directory = directory_.string();
    return RunProgram(host, config);
  }

  // Forks a process that waits for the start signal (end of file once the
  // parent closed the pipe's write end), runs once for the save index and
  // exits with the run's code.
  pid_t StartRun(const int (&start)[2], int index) const {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::close(start[1]);
    char go = 0;
    const bool started = ::read(start[0], &go, 1) == 0;
    ::_exit(started ? Run(index, EntryFor(index)) : 254);
  }

  // A save file of the wrong size, if there is one.
  bool BrokenSaveFile() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(SavePath(), error);
    return !error && size != 256;
  }

  std::filesystem::path directory_;
};

// Exit codes of the children, in the order given.
std::vector<int> WaitAll(const std::vector<pid_t>& children) {
  std::vector<int> codes;
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return codes;
}

TEST_F(SaveFileStressTest, RunsAtOnceOnANewFileLoseNoIndex) {
  constexpr int kRounds = 25;
  constexpr int kRunsAtOnce = 16;
  for (int round = 0; round < kRounds; ++round) {
    std::filesystem::remove(SavePath());
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int k = 0; k < kRunsAtOnce; ++k) {
      children.push_back(StartRun(start, round * 7 + k));
    }
    ::close(start[0]);
    ::close(start[1]);  // every child starts now
    const std::vector<int> codes = WaitAll(children);

    const std::string bytes = SaveBytes();
    ASSERT_EQ(bytes.size(), 256u) << "round " << round;
    for (int k = 0; k < kRunsAtOnce; ++k) {
      const int index = round * 7 + k;
      EXPECT_EQ(codes[static_cast<std::size_t>(k)], EntryFor(index)) << "round " << round;
      EXPECT_EQ(static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(index)]), EntryFor(index))
          << "round " << round << ", save index " << index;
    }
  }
}

TEST_F(SaveFileStressTest, RunKilledAtAnyMomentLeavesAUsableFile) {
  constexpr int kKills = 300;
  constexpr int kCheckIndex = 250;
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delay_us(0, 3000);
  for (int kill = 0; kill < kKills; ++kill) {
    std::filesystem::remove(SavePath());
    // A child that creates the save file over and over, until it is killed.
    const pid_t child = ::fork();
    if (child == 0) {
      for (int n = 0;; ++n) {
        std::filesystem::remove(SavePath());
        Run(n % 200, EntryFor(n));
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    ASSERT_FALSE(BrokenSaveFile())
        << "kill " << kill << " left a save file of " << SaveBytes().size() << " bytes";
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      const std::string name = entry.path().filename().string();
      ASSERT_TRUE(name == "STRESS.MNU" || name == "STRESS.SAV")
          << "kill " << kill << " left " << name;
    }
    ASSERT_EQ(Run(kCheckIndex, 3), 3);
    const std::string after = SaveBytes();
    ASSERT_EQ(after.size(), 256u) << "kill " << kill;
    ASSERT_EQ(after[kCheckIndex], 3) << "kill " << kill << ": the next run could not use the file";
  }
}

}  // namespace
}  // namespace taviron
