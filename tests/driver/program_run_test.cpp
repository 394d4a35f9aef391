// Each run of the program gets every subsystem's state new: whatever one run
// leaves behind (values, open files, heap blocks, windows, hooks) is gone in
// the next.
#include "driver/program_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "console/console_state.h"
#include "console/display.h"
#include "driver/program.h"
#include "driver_fixture.h"
#include "pc/dos.h"
#include "pc/dos_files.h"
#include "pc/text_console.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace taviron {
namespace {

// One subsystem's check: leave_behind changes its state while the first run is live, and
// expect_start_values asserts what the second run starts with.
struct SubsystemCase {
  const char* subsystem;
  std::function<void()> leave_behind;  // what a run changes and does not undo
  std::function<void()> expect_start_values;
};

// Moves each menu engine field away from the start value that ExpectMenuEngineAtStart checks, so
// any field carried over into the next run fails there; a field added to one function needs its
// pair in the other.
void LeaveMenuEngineChanged() {
  MenuEngineState& engine = MenuEngine();
  engine.MenuDefaults.Heading1 = "left over";
  engine.MenuDefaults.Margin = 9;
  engine.PopUp = true;
  engine.MenuEscaped = true;
  engine.AutoSelectLimit = 5;
  engine.SpacerBlanks = false;
  engine.CountdownSeconds = 10;
}

void ExpectMenuEngineAtStart() {
  const MenuEngineState& engine = MenuEngine();
  EXPECT_TRUE(engine.MenuDefaults.Heading1.empty());
  EXPECT_EQ(engine.MenuDefaults.Margin, 3);
  EXPECT_FALSE(engine.PopUp);
  EXPECT_FALSE(engine.MenuEscaped);
  EXPECT_EQ(engine.AutoSelectLimit, -1);
  EXPECT_TRUE(engine.SpacerBlanks);
  EXPECT_EQ(engine.CountdownSeconds, 0);
}

class ProgramRunTest : public DriverTest {
 protected:
  // Points the run's current directory at the test folder, so files the cases open, such as
  // open.txt, are found there; the test ends a run by releasing the returned object.
  std::unique_ptr<ProgramRun> Start() {
    config_.current_directory = directory_.string();
    return StartSubsystems(host_, config_);
  }
  MemoryHost host_;
};

TEST_F(ProgramRunTest, NothingOneRunLeavesReachesTheNext) {
  WriteFile("open.txt", "kept open\r\n");
  const SubsystemCase cases[] = {
      {"machine",
       [] {
         Pc().keyboard.push_back({'x', 0});
         Pc().break_pending = true;
         Pc().bells = 3;
       },
       [] {
         EXPECT_TRUE(Pc().keyboard.empty());
         EXPECT_FALSE(Pc().break_pending);
         EXPECT_EQ(Pc().bells, 0u);
       }},
      {"DOS heap and hooks",
       [] {
         // A block of 1000 left allocated would keep the next run's largest free block below the
         // heap budget unless the heap is rebuilt.
         ASSERT_NE(Allocate(1000), nullptr);
         // Clears the exit hook; the next run must install ConsoleExitHook again.
         SetExitHook(nullptr);
       },
       [this] {
         EXPECT_EQ(LargestFreeBlock(), config_.heap_budget);
         EXPECT_EQ(CurrentExitHook(), &ConsoleExitHook);
       }},
      {"files",
       [] {
         // left_open is never closed, so its handle stays taken when this run ends.
         DosFile left_open;
         OpenTextRead(left_open, "open.txt");
         DosFile missing;
         // Opening a missing file sets status 2; the next run must still report FileStatus() 0.
         OpenTextRead(missing, "missing.txt");  // leaves status 2 unread
       },
       [] {
         EXPECT_EQ(FileStatus(), 0);
         DosFile file;
         OpenTextRead(file, "open.txt");
         EXPECT_EQ(file.handle, 0);  // the handle the last run left open is free
         CloseFile(file);
       }},
      {"text console",
       [] {
         TextConsole().attribute = 0x4F;
         TextConsole().scan_code_pending = true;
       },
       [] {
         EXPECT_EQ(TextConsole().attribute, TextConsole().startup_attribute);
         EXPECT_FALSE(TextConsole().scan_code_pending);
       }},
      {"video", [] { Video().RetraceWait = true; }, [] { EXPECT_FALSE(Video().RetraceWait); }},
      {"window stack", [] { OpenWindow(10, 5, 30, 10, 15, 1, 1); },
       [] { EXPECT_EQ(Windows().WindowCount, 0); }},
      {"input", [] { Input().MouseSlack = 9; }, [] { EXPECT_EQ(Input().MouseSlack, 0); }},
      {"console services",
       [] {
         ConsoleServices().LeftMargin = 9;
         ConsoleServices().Centring = true;
         ConsoleServices().FrameColour = 3;
         ConsoleServices().KeyWaitSeconds = 10;
       },
       [] {
         EXPECT_EQ(ConsoleServices().LeftMargin, 0);
         EXPECT_FALSE(ConsoleServices().Centring);
         EXPECT_EQ(ConsoleServices().FrameColour, -1);
         EXPECT_EQ(ConsoleServices().KeyWaitSeconds, 0);
       }},
      {"menu engine", LeaveMenuEngineChanged, ExpectMenuEngineAtStart},
      {"driver",
       [] {
         Driver().Choice = 7;
         Driver().EntryCount = 5;
         Driver().SaveFileUsable = true;
       },
       [] {
         EXPECT_EQ(Driver().Choice, 1);
         EXPECT_EQ(Driver().EntryCount, 0);
         EXPECT_FALSE(Driver().SaveFileUsable);
       }},
  };

  // Every change is made inside one run, and the checks run only after that run is released and a
  // second one started; only then can leftover state show.
  auto run = Start();
  for (const SubsystemCase& c : cases) c.leave_behind();
  run.reset();
  run = Start();
  // SCOPED_TRACE names the subsystem whose expectation failed.
  for (const SubsystemCase& c : cases) {
    SCOPED_TRACE(c.subsystem);
    c.expect_start_values();
  }
}

}  // namespace
}  // namespace taviron
