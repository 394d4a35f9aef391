/*
 * Checks ParseKeyScript, which turns a script's words into steps with counts, or names the first
 * bad word and then keeps no steps. It also checks ScriptSteps, which hands those steps to
 * MemoryHost so that each Wait delivers one input in order, with pauses and clicks advancing the
 * host's clock. Parse results are compared as whole step lists through a text form. The machine
 * tests start a PC with a mouse and read its keyboard, pointer, buttons and break flag after each
 * wait.
 */
#include "hosts/memory/key_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pc/pc_keys.h"
#include "pc/pc_run.h"
#include "pc/startup.h"

namespace taviron {
namespace {

using Kind = KeyScriptStep::Kind;

// Builders for expected steps; fields left out keep KeyScriptStep's defaults, so a key step's
// times is 1 unless given.
KeyScriptStep Key(KeyStroke key, std::uint32_t times = 1) {
  return {.kind = Kind::kKey, .key = key, .times = times};
}
KeyScriptStep AtCell(Kind kind, int column, int row) {
  return {.kind = kind, .column = column, .row = row};
}

// The steps as text, so that a difference reads plainly.
std::string Described(const std::vector<KeyScriptStep>& steps) {
  std::string text;
  for (const KeyScriptStep& step : steps) {
    // Every field goes into the text, the kind as its number, so any field that differs shows in
    // the comparison.
    text += std::to_string(static_cast<int>(step.kind)) + ":" + std::to_string(step.key.character) +
            "/" + std::to_string(step.key.scan) + "@" + std::to_string(step.column) + "," +
            std::to_string(step.row) + "+" + std::to_string(step.milliseconds) + "x" +
            std::to_string(step.times) + " ";
  }
  return text;
}

// Key names match in any case (enter, ESC, f5, alt-x) while a single character keeps its own; a
// lone * is a character and **2 is that character twice, the wheel words become Up and Down, and
// Ctrl-C is a break step rather than a key.
TEST(KeyScript, EveryKindOfWord) {
  const struct {
    const char* text;
    std::vector<KeyScriptStep> steps;
  } kCases[] = {
      {"", {}},
      {" \t\n ", {}},
      {"Up Down Left Right",
       {Key(kUpStroke), Key(kDownStroke), Key(kLeftStroke), Key(kRightStroke)}},
      {"Home End Enter Esc Space Tab",
       {Key(kHomeStroke), Key(kEndStroke), Key(kEnterStroke), Key(kEscStroke), Key(kSpaceStroke),
        Key(CharacterKey(9))}},
      {"F1 F10 f5", {Key(FunctionKey(1)), Key(FunctionKey(10)), Key(FunctionKey(5))}},
      {"Alt-X alt-x Ctrl-C", {Key(kAltXStroke), Key(kAltXStroke), {.kind = Kind::kBreak}}},
      {"enter ESC", {Key(kEnterStroke), Key(kEscStroke)}},
      {"3 a A ~ * F",
       {Key(CharacterKey('3')), Key(CharacterKey('a')), Key(CharacterKey('A')),
        Key(CharacterKey('~')), Key(CharacterKey('*')), Key(CharacterKey('F'))}},
      {"Down*3 **2 Enter*1 Up*9999",
       {Key(kDownStroke, 3), Key(CharacterKey('*'), 2), Key(kEnterStroke), Key(kUpStroke, 9999)}},
      {"wheelup wheeldown", {Key(kUpStroke), Key(kDownStroke)}},
      {"click:1,1 rclick:80,25 move:40,13",
       {AtCell(Kind::kClick, 1, 1), AtCell(Kind::kRightClick, 80, 25),
        AtCell(Kind::kPointerMove, 40, 13)}},
      {"click:5,6*2", {{.kind = Kind::kClick, .column = 5, .row = 6, .times = 2}}},
      {"wait:0 wait:150",
       {{.kind = Kind::kWait, .milliseconds = 0}, {.kind = Kind::kWait, .milliseconds = 150}}},
  };
  for (const auto& c : kCases) {
    const KeyScript script = ParseKeyScript(c.text, 25);
    EXPECT_EQ(script.error, "") << c.text;
    EXPECT_EQ(Described(script.steps), Described(c.steps)) << c.text;
  }
}

// A bad word is an unknown name, a count outside 1 to 9999, a cell off the screen or a wait over
// one hour in milliseconds; the row limit follows the rows argument.
TEST(KeyScript, TheFirstBadWordIsNamedAndNothingIsKept) {
  const struct {
    const char* text;
    int rows;
    const char* error;
  } kCases[] = {
      {"Down Dwon Enter", 25, "\"Dwon\": no such key"},
      {"F0", 25, "\"F0\": no such key"},
      {"F11", 25, "\"F11\": no such key"},
      {"ab", 25, "\"ab\": no such key"},
      {"\x01", 25, "\"\x01\": no such key"},
      {"\xC3\xA9", 25, "\"\xC3\xA9\": no such key"},
      {"Down*0", 25, "\"Down*0\": a repeat is WORD*N with N from 1 to 9999"},
      {"Down*10000", 25, "\"Down*10000\": a repeat is WORD*N with N from 1 to 9999"},
      {"Down*", 25, "\"Down*\": a repeat is WORD*N with N from 1 to 9999"},
      {"Down*x", 25, "\"Down*x\": a repeat is WORD*N with N from 1 to 9999"},
      {"Dwon*2", 25, "\"Dwon*2\": no such key"},
      {"click:0,1", 25, "\"click:0,1\": a cell is COL,ROW with COL 1-80 and ROW 1-25"},
      {"click:81,1", 25, "\"click:81,1\": a cell is COL,ROW with COL 1-80 and ROW 1-25"},
      {"rclick:1,26", 25, "\"rclick:1,26\": a cell is COL,ROW with COL 1-80 and ROW 1-25"},
      {"move:1,51", 50, "\"move:1,51\": a cell is COL,ROW with COL 1-80 and ROW 1-50"},
      {"click:5", 25, "\"click:5\": a cell is COL,ROW with COL 1-80 and ROW 1-25"},
      {"click:", 25, "\"click:\": a cell is COL,ROW with COL 1-80 and ROW 1-25"},
      {"click:5,6,7", 25, "\"click:5,6,7\": a cell is COL,ROW with COL 1-80 and ROW 1-25"},
      {"click:-1,5", 25, "\"click:-1,5\": a cell is COL,ROW with COL 1-80 and ROW 1-25"},
      {"wait:", 25, "\"wait:\": a wait is wait:MS with MS from 0 to 3600000"},
      {"wait:1s", 25, "\"wait:1s\": a wait is wait:MS with MS from 0 to 3600000"},
      {"wait:3600001", 25, "\"wait:3600001\": a wait is wait:MS with MS from 0 to 3600000"},
      {"click", 25, "\"click\": no such key"},
  };
  for (const auto& c : kCases) {
    const KeyScript script = ParseKeyScript(c.text, c.rows);
    EXPECT_EQ(script.error, c.error) << c.text;
    EXPECT_TRUE(script.steps.empty()) << c.text;
  }
  // The row limit is inclusive: row 50 passes on 50 rows.
  EXPECT_EQ(ParseKeyScript("move:1,50", 50).error, "");
}

// A machine with a mouse on the in-memory host, for scripts typed into it;
// WaitForInput is the host's wait for input without a deadline.
class ScriptedMachineTest : public ::testing::Test {
 protected:
  // The run is begun before the PC starts, with the mouse vector set and the driver answering.
  void SetUp() override {
    BeginNewRun(run_);
    StartPc(host_, {.mouse_vector_set = true, .mouse_driver_answers = true});
  }
  WaitResult::Kind WaitForInput() { return host_.Wait(Pc(), std::nullopt).kind; }

  MemoryHost host_;
  std::unique_ptr<PcRun> run_;
};

// The script typed into the in-memory host reaches the machine in order: a
// click puts the pointer on its cell, then presses and lets go the button.
TEST_F(ScriptedMachineTest, StepsReachTheMachineInOrder) {
  // Traced: 'a' arrives at time 0; the wait moves the clock to 200 before the next input;
  // rclick:80,25 gives three inputs, the pointer move, the press and the release; move:3,4 one
  // more; Ctrl-C sets break_pending; then the script is exhausted and Wait ends.
  ScriptSteps(host_, ParseKeyScript("a wait:200 rclick:80,25 move:3,4 Ctrl-C", 25).steps);
  Machine& pc = Pc();

  EXPECT_EQ(WaitForInput(), WaitResult::Kind::kInput);
  EXPECT_EQ(pc.keyboard.front().character, 'a');
  EXPECT_EQ(host_.Now(), 0u);
  EXPECT_EQ(WaitForInput(), WaitResult::Kind::kInput);  // the pointer moves after the pause
  EXPECT_EQ(host_.Now(), 200u);
  // Pointer coordinates are 8 per cell and 0-based, so x 632 gives column 632 / 8 + 1 = 80.
  EXPECT_EQ(std::pair(pc.mouse_x / 8 + 1, pc.mouse_y / 8 + 1), std::pair(80, 25));
  EXPECT_EQ(pc.mouse_buttons, 0);
  EXPECT_EQ(WaitForInput(), WaitResult::Kind::kInput);
  // The right button held reads as 2.
  EXPECT_EQ(pc.mouse_buttons, 2);
  EXPECT_EQ(WaitForInput(), WaitResult::Kind::kInput);
  EXPECT_EQ(pc.mouse_buttons, 0);
  EXPECT_EQ(WaitForInput(), WaitResult::Kind::kInput);
  EXPECT_EQ(std::pair(pc.mouse_x / 8 + 1, pc.mouse_y / 8 + 1), std::pair(3, 4));
  EXPECT_EQ(WaitForInput(), WaitResult::Kind::kInput);
  EXPECT_TRUE(pc.break_pending);
  EXPECT_EQ(WaitForInput(), WaitResult::Kind::kEnd);
  EXPECT_TRUE(host_.script_exhausted());
}

// A repeated word is one step with its count, so a script's size follows its
// text; the inputs of a whole script are limited, counts included.
TEST(KeyScript, RepeatsAreCountedNotWrittenOut) {
  // 100 words of Up*9999 make 999900 inputs in 100 steps; Down*100 brings the total to exactly
  // kMostScriptInputs, and Down*101 is one over, so that word is named and nothing is kept.
  std::string text;
  for (int word = 0; word < 100; ++word) text += "Up*9999 ";
  const KeyScript most = ParseKeyScript(text + "Down*100", 25);
  EXPECT_EQ(most.error, "");
  EXPECT_EQ(most.steps.size(), 101u);
  EXPECT_EQ(most.inputs, kMostScriptInputs);
  const KeyScript over = ParseKeyScript(text + "Down*101", 25);
  EXPECT_EQ(over.error, "\"Down*101\": a script types at most 1000000 inputs");
  EXPECT_TRUE(over.steps.empty());
}

// Counted steps reach the machine as often as counted: keys, pauses, clicks.
TEST_F(ScriptedMachineTest, CountedStepsReachTheMachineEachTime) {
  // Down*3 gives three key inputs, wait:100*2 200 milliseconds, and click:2,2*2 one pointer move,
  // then a press and a release for each click, five inputs that read 01010; each click also costs
  // kClickMilliseconds.
  ScriptSteps(host_, ParseKeyScript("Down*3 wait:100*2 click:2,2*2", 25).steps);
  Machine& pc = Pc();
  for (int key = 0; key < 3; ++key) EXPECT_EQ(WaitForInput(), WaitResult::Kind::kInput);
  EXPECT_EQ(pc.keyboard.size(), 3u);
  std::string buttons;
  while (WaitForInput() == WaitResult::Kind::kInput) buttons += std::to_string(pc.mouse_buttons);
  EXPECT_EQ(buttons, "01010");  // the pointer moved, then press and release twice
  EXPECT_EQ(host_.Now(), 200u + 2 * MemoryHost::kClickMilliseconds);
}

}  // namespace
}  // namespace taviron
