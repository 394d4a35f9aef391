// The view focus the menu gives a host whose window is smaller than the
// screen: the highlighted pick from its marker to its last cell, the menu's
// area from frame corner to frame corner, and between them the headings or
// frame beyond the pick where no other pick lies between; for every layout
// the engine makes, and gone once the menu ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../run_screen.h"
#include "menu/menu_drawing.h"
#include "menu/menu_run.h"
#include "menu_test_support.h"
#include "pc/dos.h"
#include "pc/pc_keys.h"

namespace taviron {
namespace {

constexpr std::uint8_t kTopLeftCorner = 218;  // the single-line frame of box style 6
constexpr std::uint8_t kBottomRightCorner = 217;

// Which sides of the surroundings reach the area's edge.
struct Edges {
  bool left, top, right, bottom;
};

struct FocusCase {
  const char* name;
  MenuLayout layout;
  std::vector<KeyStroke> keys;
  int highlighted;  // the topic
  Edges edges;
};

class MenuFocusTest : public MenuTest {
 protected:
  // The machine as the menu waited for a key after the keys.
  const Machine& WaitingAfterKeys(const FocusCase& c) {
    host_ = MemoryHost();  // a fresh script: the last one ran out
    const MenuDefinition menu = Prepare(c.layout);
    for (const KeyStroke key : c.keys) host_.Press(key);
    std::int16_t choice = 1;
    EXPECT_THROW(RunMenu(menu, choice), ProgramExit);
    EXPECT_TRUE(host_.script_exhausted());
    return host_.final_machine();
  }
};

std::uint8_t Background(int column, int row, const Machine& machine) {
  return static_cast<std::uint8_t>(ScreenAttribute(column + 1, row + 1, machine) >> 4);
}

TEST_F(MenuFocusTest, TheFocusIsTheHighlightedPickInsideItsSurroundingsInsideTheArea) {
  const MenuDefinition defaults = MenuOf({});
  const FocusCase kCases[] = {
      {"first of one pick per row", {NumberedTopics(8)}, {}, 1, {true, true, true, false}},
      {"End", {NumberedTopics(8)}, {kEndStroke}, 8, {true, false, true, true}},
      {"a middle one",
       {NumberedTopics(8)},
       {kDownStroke, kDownStroke},
       3,
       {true, false, true, false}},
      {"the only pick", {{"Alone"}}, {}, 1, {true, true, true, true}},
      {"three per row, second of the first row",
       {NumberedTopics(9), 3},
       {kRightStroke},
       2,
       {false, true, false, false}},
      {"three per row, first of the middle row",
       {NumberedTopics(9), 3},
       {kDownStroke},
       4,
       {true, false, false, false}},
      {"three per row, End on a short last row",
       {NumberedTopics(8), 3},
       {kEndStroke},
       8,
       {false, false, false, true}},
      {"pop-up window", {NumberedTopics(5), 1, true}, {kEndStroke}, 5, {true, false, true, true}},
      {"43 rows, Home",
       {NumberedTopics(6), 1, false, 43},
       {kEndStroke, kHomeStroke},
       1,
       {true, true, true, false}},
      {"50 rows, two per row, End",
       {NumberedTopics(6), 2, false, 50},
       {kEndStroke},
       6,
       {false, false, true, true}},
      {"placed off-centre",
       {NumberedTopics(6), 1, false, 25, 5, 3},
       {kUpStroke},
       6,
       {true, false, true, true}},
  };
  for (const FocusCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Machine& machine = WaitingAfterKeys(c);
    ASSERT_TRUE(machine.view_focus.has_value());
    const auto& [line, around, area, text_column] = *machine.view_focus;

    EXPECT_EQ(line.top, line.bottom);
    EXPECT_EQ(ScreenChar(line.left + 1, line.top + 1, machine), kHighlightMarker);
    const std::string text = c.layout.topics[static_cast<std::size_t>(c.highlighted - 1)];
    EXPECT_NE(ScreenSpan(line.left + 2, line.right + 1, line.top + 1, machine).find(text),
              std::string::npos);
    EXPECT_EQ(ScreenChar(text_column, line.top + 1, machine), kHighlightMarker);
    for (int column = line.left; column <= line.right; ++column) {
      EXPECT_EQ(Background(column, line.top, machine), defaults.HighlightBg) << column;
    }
    EXPECT_EQ(Background(line.left - 1, line.top, machine), defaults.NormalBg);
    EXPECT_EQ(Background(line.right + 1, line.top, machine), defaults.NormalBg);

    EXPECT_EQ(ScreenChar(area.left + 1, area.top + 1, machine), kTopLeftCorner);
    EXPECT_EQ(ScreenChar(area.right + 1, area.bottom + 1, machine), kBottomRightCorner);

    EXPECT_EQ(around.left, c.edges.left ? area.left : line.left);
    EXPECT_EQ(around.top, c.edges.top ? area.top : line.top);
    EXPECT_EQ(around.right, c.edges.right ? area.right : line.right);
    EXPECT_EQ(around.bottom, c.edges.bottom ? area.bottom : line.bottom);
  }
}

TEST_F(MenuFocusTest, NoFocusOnceTheMenuEnded) {
  for (const bool pop_up : {false, true}) {
    SCOPED_TRACE(pop_up ? "pop-up" : "over the backdrop");
    Start();
    MenuEngine().PopUp = pop_up;
    host_.Press(kDownStroke).Press(kEnterStroke);
    std::int16_t choice = 1;
    RunMenu(MenuOf(NumberedTopics(4)), choice);
    EXPECT_EQ(choice, 2);
    EXPECT_FALSE(Pc().view_focus.has_value());
  }
}

}  // namespace
}  // namespace taviron
