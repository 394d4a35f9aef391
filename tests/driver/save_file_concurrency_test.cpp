// Two runs of the program sharing one save file, the second in a forked
// process (POSIX only).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "driver_fixture.h"
#include "pc/pc_keys.h"

namespace taviron {
namespace {

class SaveFileConcurrencyTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    WriteFile("MENU.MNU", MenuWithEntries(5));
  }
};

// Another run writes back its choice while this run's menu is open; each
// write-back keeps the other's byte, whichever index comes first.
TEST_F(SaveFileConcurrencyTest, RunsWritingBackAtTheSameTimeKeepEachOthersChoice) {
  const struct {
    int index;
    int other_index;
  } cases[] = {{1, 2}, {2, 1}, {200, 9}};
  for (const auto& c : cases) {
    WriteFile("TAVIRON.SAV", SaveBytes());
    RecordingHost& host = NewHost();
    host.Press(FunctionKey(2));
    int other_status = -1;
    host.on_block = [&](std::size_t blocks) {
      if (blocks != 1) return;
      const pid_t child = ::fork();
      if (child == 0) {
        RecordingHost other;
        other.Press(FunctionKey(4));
        MachineConfig config = config_;
        config.arguments = {ProgramPath(), "MENU.MNU", std::to_string(c.other_index)};
        int code = 99;
        try {
          code = RunProgram(other, config);
        } catch (...) {
        }
        ::_exit(code);
      }
      ::waitpid(child, &other_status, 0);
    };
    EXPECT_EQ(Run({"MENU.MNU", std::to_string(c.index)}), 2);
    ASSERT_TRUE(WIFEXITED(other_status));
    EXPECT_EQ(WEXITSTATUS(other_status), 4);
    EXPECT_EQ(FileBytes("TAVIRON.SAV"), SaveBytes({{c.index, 2}, {c.other_index, 4}}))
        << c.index << " " << c.other_index;
  }
}

}  // namespace
}  // namespace taviron
