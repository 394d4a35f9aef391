#include "input/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "hosts/memory/memory_host.h"
#include "pc/machine.h"
#include "pc/pc_keys.h"
#include "pc/pc_run.h"
#include "pc/startup.h"
#include "pc/text_console.h"

namespace taviron {
namespace {

// A scripted host that can also change several inputs at once: each frame
// runs whole at one wait for input, before the ordinary script goes on.
class FrameHost : public MemoryHost {
 public:
  FrameHost& Frame(std::function<void()> frame) {
    frames_.push_back(std::move(frame));
    return *this;
  }
  WaitResult Wait(Machine& machine, std::optional<std::uint64_t> deadline) override {
    if (!deadline && next_ < frames_.size()) {
      frames_[next_++]();
      return WaitResult::Input();
    }
    return MemoryHost::Wait(machine, deadline);
  }

 private:
  std::vector<std::function<void()>> frames_;
  std::size_t next_ = 0;
};

const MachineConfig kWithMouse{.mouse_vector_set = true, .mouse_driver_answers = true};

class InputTest : public ::testing::Test {
 protected:
  // The PC and the input layer's state, nothing above them.
  struct InputRun {
    PcRun pc;
    RunPart<InputState> input;
  };

  void Start(const MachineConfig& config = {}) {
    BeginNewRun(run_);
    StartPc(host_, config);
    InputStartup();
  }
  FrameHost host_;
  std::unique_ptr<InputRun> run_;
};

TEST_F(InputTest, StartupFindsTheMouseOnlyWhenVectorAndDriverAnswer) {
  struct Case {
    bool vector_set, driver_answers, found;
    std::int16_t slack;
  };
  for (const Case& c : {Case{false, false, false, 0}, Case{false, true, false, 0},
                        Case{true, false, false, 0}, Case{true, true, true, 1}}) {
    SCOPED_TRACE(testing::Message() << c.vector_set << c.driver_answers);
    Start({.mouse_vector_set = c.vector_set, .mouse_driver_answers = c.driver_answers});
    EXPECT_EQ(ProbeMouse(), c.found);
    EXPECT_EQ(Input().MouseFound, c.found);
    EXPECT_EQ(Input().MouseSlack, c.slack);
  }
}

TEST_F(InputTest, CentreMousePutsThePointerOnTheLastPixelOfTheCell) {
  Start(kWithMouse);
  CentreMouse(40, 13);
  EXPECT_EQ(Pc().mouse_x, 319);
  EXPECT_EQ(Pc().mouse_y, 103);
  MouseReading reading = PollMouse();
  EXPECT_EQ(reading.column, 39);
  EXPECT_EQ(reading.row, 12);
  CentreMouse(1, 1);
  reading = PollMouse();
  EXPECT_EQ(reading.column, 0);
  EXPECT_EQ(reading.row, 0);
}

TEST_F(InputTest, PollMouseReportsTheButtons) {
  Start(kWithMouse);
  for (std::uint8_t buttons = 0; buttons < 4; ++buttons) {
    SetMouseButtons(Pc(), buttons);
    EXPECT_EQ(PollMouse().buttons, buttons);
  }
}

TEST_F(InputTest, KeysGiveTheirCharacterOrScanCodePlus128) {
  struct Case {
    KeyStroke key;
    std::uint8_t code;
  };
  const std::vector<Case> cases = {
      {kEnterStroke, KeyEnter},
      {kEscStroke, KeyEsc},
      {kSpaceStroke, KeySpace},
      {CharacterKey('a'), 97},
      {CharacterKey('7'), '7'},
      {kUpStroke, KeyUp},
      {kDownStroke, KeyDown},
      {kLeftStroke, KeyLeft},
      {kRightStroke, KeyRight},
      {kHomeStroke, KeyHome},
      {kEndStroke, KeyEnd},
      {FunctionKey(1), KeyF1},
      {FunctionKey(10), KeyF10},
      {kAltXStroke, KeyAltX},
      {ExtendedKey(3), KeyMouseRight},  // Ctrl-2: the same code as a move right
      {CharacterKey(199), KeyHome},     // a keypad character above 127
  };
  Start();
  for (const Case& c : cases) host_.Press(c.key);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.key.character} << "/" << int{c.key.scan});
    EXPECT_EQ(NextKey(), c.code);
  }
  EXPECT_TRUE(host_.script_done());
}

TEST_F(InputTest, ScanCodeAbove127TakesTheNextByteAsScanCode) {
  Start();
  host_.Press(ExtendedKey(kScanCtrlPageUp)).Type("a");
  EXPECT_EQ(NextKey(), 97 + 128);
  host_.Press(ExtendedKey(kScanF12)).Press(kUpStroke);
  EXPECT_EQ(NextKey(), 128);      // the Up key's leading 0 read as a scan code
  EXPECT_EQ(NextKey(), kScanUp);  // its scan code byte comes next, as a character
}

TEST_F(InputTest, WithoutAMouseMovementAndButtonsAreIgnored) {
  Start();
  host_.MoveMouseCells(0, -5).Buttons(1).Click(2).Type("x");
  EXPECT_EQ(NextKey(), 'x');
}

// Moves measured from the resting cell (column 39, row 12 in 0-based cells).
TEST_F(InputTest, MouseMovesPastTheirThresholdsFromRest) {
  struct Case {
    int columns, rows;
    std::int16_t slack;
    std::uint8_t code;  // 0: the move gives nothing and the key after it is read
  };
  const std::vector<Case> cases = {
      {0, -1, 1, KeyMouseUp},
      {0, 1, 1, 0},
      {0, 2, 1, 0},
      {0, 3, 1, KeyMouseDown},
      {-1, 0, 1, KeyMouseLeft},
      {-1, 0, 2, 0},
      {-2, 0, 2, KeyMouseLeft},
      {2, 0, 1, 0},
      {3, 0, 1, KeyMouseRight},
      {3, 0, 2, 0},
      {4, 0, 2, KeyMouseRight},
      {-9, -3, 2, KeyMouseUp},  // a vertical move wins over a sideways one
      {9, 5, 2, KeyMouseDown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << "," << c.rows << " slack " << c.slack);
    Start(kWithMouse);
    Input().MouseSlack = c.slack;
    host_.MoveMouseCells(c.columns, c.rows).Type("k");
    if (c.code != 0) {
      EXPECT_EQ(NextKey(), c.code);
    }
    EXPECT_EQ(NextKey(), 'k');
  }
}

TEST_F(InputTest, PointerIsCentredAtEveryCallSoAHeldMoveGivesOneCodePerCall) {
  Start(kWithMouse);
  host_.MoveMouseCells(0, -2);
  EXPECT_EQ(NextKey(), KeyMouseUp);
  host_.MoveMouseCells(0, -2);
  EXPECT_EQ(NextKey(), KeyMouseUp);
  EXPECT_EQ(PollMouse().row, 10);
  host_.Type("z");
  EXPECT_EQ(NextKey(), 'z');
  EXPECT_EQ(PollMouse().row, 12);  // back at rest: the last call centred it
}

TEST_F(InputTest, ButtonsGiveTheirCodesAfter150Milliseconds) {
  Start(kWithMouse);
  host_.Buttons(1);
  std::uint64_t before = host_.Now();
  EXPECT_EQ(NextKey(), KeyLeftButton);
  EXPECT_EQ(host_.Now() - before, 150u);
  before = host_.Now();
  EXPECT_EQ(NextKey(), KeyLeftButton);  // still held: the code repeats
  EXPECT_EQ(host_.Now() - before, 150u);
  SetMouseButtons(Pc(), 2);
  before = host_.Now();
  EXPECT_EQ(NextKey(), KeyRightButton);
  EXPECT_EQ(host_.Now() - before, 150u);
  SetMouseButtons(Pc(), 3);
  host_.Type("q");
  before = host_.Now();
  EXPECT_EQ(NextKey(), 'q');  // both buttons give nothing; a key comes at once
  EXPECT_EQ(host_.Now(), before);
}

// A click is let go 100 ms after the press, during the pause after its code:
// it gives one code, and the next call reads what follows it.
TEST_F(InputTest, AClickGivesOneButtonCode) {
  Start(kWithMouse);
  host_.Click(2).Click(1).Type("q");
  const std::uint64_t before = host_.Now();
  EXPECT_EQ(NextKey(), KeyRightButton);
  EXPECT_EQ(host_.Now() - before, 150u);
  EXPECT_EQ(PollMouse().buttons, 0);
  EXPECT_EQ(NextKey(), KeyLeftButton);
  EXPECT_EQ(NextKey(), 'q');
  EXPECT_EQ(host_.Now() - before, 300u);
}

TEST_F(InputTest, MovementWinsOverAButtonInTheSamePoll) {
  Start(kWithMouse);
  host_.Frame([] {
    SetMouseButtons(Pc(), 1);
    MoveMouse(Pc(), 0, 3 * 8);
  });
  const std::uint64_t before = host_.Now();
  EXPECT_EQ(NextKey(), KeyMouseDown);
  EXPECT_EQ(host_.Now(), before);  // a movement code comes without a pause
}

TEST_F(InputTest, MouseWinsOverAWaitingKeyWhichStaysForTheNextCall) {
  Start(kWithMouse);
  PushKey(Pc(), kEnterStroke);
  SetMouseButtons(Pc(), 2);
  EXPECT_EQ(NextKey(), KeyRightButton);
  EXPECT_TRUE(ConsoleKeyWaiting());
  SetMouseButtons(Pc(), 0);
  EXPECT_EQ(NextKey(), KeyEnter);
}

}  // namespace
}  // namespace taviron
