// The menu engine fed any menu definition (every setting byte, any headings
// and topics, pop-up or full screen) on screens of 25, 43 and 50 rows, then
// any keys and mouse actions. The layout keeps the area on the 80 x 25
// logical screen with every display line as wide as the picks, nothing is
// written outside the displayed rows, a pop-up menu leaves the screen as it
// found it, and a run ends with a topic number.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "driver/program.h"
#include "driver/program_run.h"
#include "fuzz_input.h"
#include "hosts/memory/memory_host.h"
#include "menu/menu_definition.h"
#include "menu/menu_layout.h"
#include "menu/menu_run.h"
#include "pc/dos.h"
#include "pc/pc_keys.h"
#include "screen/video.h"

namespace taviron {
namespace {

constexpr std::uint8_t kRows[] = {25, 43, 50, 25};

// The in-memory host on which the user goes on acting while the program
// waits with a deadline too (after a mouse button), as on a real terminal: a
// button held down is let go in the end, however the program polls it.
class FuzzHost : public MemoryHost {
 public:
  WaitResult Wait(Machine& machine, std::optional<std::uint64_t> deadline) override {
    if (deadline && !script_done()) deadline.reset();
    return MemoryHost::Wait(machine, deadline);
  }
};

MachineConfig ConfigFrom(std::uint8_t bits) {
  MachineConfig config;
  config.rows = kRows[bits & 3];
  if (bits & 4) {
    config.adapter = Adapter::kMda;
    config.video_mode = 7;
    config.rows = 25;
  }
  config.mouse_vector_set = (bits & 8) != 0;
  config.mouse_driver_answers = (bits & 8) != 0;
  config.heap_budget = bits & 16 ? 64 * 1024 : 2 * 1024;  // a small heap fails big pop-ups
  return config;
}

MenuDefinition DefinitionFrom(FuzzInput& input) {
  MenuDefinition menu;
  menu.Heading1 = TakeText(input, 90);
  menu.Heading2 = TakeText(input, 90);
  std::uint8_t* settings[] = {&menu.PicksPerLine, &menu.PrefixMode, &menu.LeftCol,
                              &menu.TopRow,       &menu.BoxStyle,   &menu.HighlightFg,
                              &menu.HighlightBg,  &menu.NormalFg,   &menu.NormalBg,
                              &menu.FrameFg,      &menu.Margin,     &menu.AllowEsc};
  for (std::uint8_t* setting : settings) *setting = TakeByte(input);
  const int topics = TakeByte(input) % (kMaxTopics + 1);
  for (int n = 0; n < topics; ++n) menu.Topics[static_cast<std::size_t>(n)] = TakeText(input, 90);
  return menu;
}

// One byte, one input: a character key, an extended key, a mouse movement, a
// button change or a pause.
void ScriptInput(FuzzHost& host, std::uint8_t b) {
  static constexpr int kMoves[8][2] = {{1, 0}, {-1, 0},  {0, 1},   {0, -1},
                                       {5, 3}, {-5, -3}, {40, 12}, {-40, -12}};
  if (b >= 1 && b < 0x80) host.Press(CharacterKey(b));
  if (b >= 0x80 && b < 0xF0) host.Press(ExtendedKey(static_cast<std::uint8_t>(b - 0x70)));
  if (b >= 0xF0 && b < 0xF8) host.MoveMouseCells(kMoves[b - 0xF0][0], kMoves[b - 0xF0][1]);
  if (b >= 0xF8 && b < 0xFC) host.Buttons(static_cast<std::uint8_t>(b - 0xF8));
  if (b >= 0xFC || b == 0) host.Pause(200);
}

// The layout alone, on a copy: the area on the logical screen, every display
// line PickWidth characters and only picks and spacers among them.
void CheckLayout(const MenuDefinition& menu) {
  MenuRun run;
  run.Menu = menu;
  ClassifyTopics(run);
  LayoutMenu(run);
  FuzzCheck(run.Menu.PicksPerLine >= 1, "at least one pick per row");
  FuzzCheck(run.LineCount >= 1 && run.LineCount <= kMaxTopics, "1 to 30 display lines");
  FuzzCheck(run.AreaLeftCol >= 1 && run.RightCol <= 80, "the area lies on columns 1..80");
  FuzzCheck(run.AreaLeftCol <= run.RightCol, "the area has a width");
  FuzzCheck(run.AreaTopRow >= 1 && run.BottomRow <= 25, "the area lies on rows 1..25");
  FuzzCheck(run.AreaTopRow <= run.BottomRow, "the area has a height");
  for (std::size_t k = 0; k < run.LineCount; ++k) {
    FuzzCheck(run.Menu.Topics[k].size() == run.PickWidth, "every line is PickWidth wide");
    FuzzCheck(run.LineKind[k] <= kSpacerLine, "only picks and spacers are displayed");
  }
}

std::vector<std::uint8_t> VideoSnapshot() {
  return {Pc().video_memory.begin(), Pc().video_memory.end()};
}

// The bytes of video memory that the displayed rows do not cover.
bool SameOutsideScreen(const std::vector<std::uint8_t>& before) {
  const std::size_t start = (DisplayedSegment() - kMonoSegment) * std::size_t{16};
  const std::size_t end = start + std::size_t{160} * TextRowCount();
  const std::vector<std::uint8_t> after = VideoSnapshot();
  for (std::size_t i = 0; i < after.size(); ++i) {
    if ((i < start || i >= end) && after[i] != before[i]) return false;
  }
  return true;
}

// Each byte of video memory that differs, for the report of a broken property.
void ReportChangedBytes(const std::vector<std::uint8_t>& before,
                        const std::vector<std::uint8_t>& after) {
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] != before[i]) std::fprintf(stderr, "%zx: %02x -> %02x\n", i, before[i], after[i]);
  }
}

}  // namespace
}  // namespace taviron

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taviron;
  FuzzInput input = MakeFuzzInput(data, size);
  const std::uint8_t bits = TakeByte(input);
  const MachineConfig config = ConfigFrom(bits);
  FuzzHost host;
  const auto run = StartSubsystems(host, config);
  MenuEngine().PopUp = (bits & 32) != 0;
  MenuEngine().SpacerBlanks = (bits & 64) == 0;
  MenuEngine().AutoSelectLimit = static_cast<std::int8_t>(TakeByte(input) % 4 == 0 ? 1 : -1);
  std::int16_t choice = static_cast<std::int16_t>(TakeByte(input) | TakeByte(input) << 8);
  const MenuDefinition menu = DefinitionFrom(input);
  for (const char b : TakeRest(input)) ScriptInput(host, static_cast<std::uint8_t>(b));
  host.Buttons(0).Press(kEnterStroke).Press(kEnterStroke);

  const std::vector<std::uint8_t> before = VideoSnapshot();
  bool ended_normally = false;
  try {
    CheckLayout(menu);
    RunMenu(menu, choice);
    ended_normally = true;
  } catch (const ProgramExit&) {
    // No topic, or no memory for the pop-up window: the program's fatal ends.
  }
  FuzzCheck(SameOutsideScreen(before), "nothing is written outside the displayed rows");
  if (!ended_normally) return 0;
  FuzzCheck(choice >= 1 && choice <= kMaxTopics, "the run ends with a topic number");
  FuzzCheck(MenuEngine().AutoSelectLimit == -1, "the short-cut holds for one run only");
  if (MenuEngine().PopUp) {
    const std::vector<std::uint8_t> after = VideoSnapshot();
    ReportChangedBytes(before, after);
    FuzzCheck(after == before, "a pop-up menu restores the screen");
  }
  return 0;
}
