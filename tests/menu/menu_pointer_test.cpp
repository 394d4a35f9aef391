// The menu with a pointer that is where the user points (a host that knows
// the pointer's cell): the pick under it is highlighted, a left click on a
// pick chooses it and a click anywhere else chooses nothing, for every
// layout the engine makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../run_screen.h"
#include "input/input.h"
#include "menu/menu_drawing.h"
#include "menu/menu_run.h"
#include "menu_test_support.h"
#include "pc/pc_keys.h"

namespace taviron {
namespace {

MachineConfig PointingMachine() {
  return {.adapter = Adapter::kVga,
          .mouse_vector_set = true,
          .mouse_driver_answers = true,
          .mouse_points_at_cells = true};
}

struct LayoutCase {
  const char* name;
  MenuLayout layout;
  int target = 1;  // the topic pointed at
};

const std::vector<LayoutCase>& LayoutCases() {
  static const auto* cases = new std::vector<LayoutCase>{
      {"one pick per row", {NumberedTopics(8), 1, false, 25, 0, 0}, 6},
      {"three picks per row, middle", {NumberedTopics(9), 3, false, 25, 0, 0}, 5},
      {"three picks per row, last", {NumberedTopics(8), 3, false, 25, 0, 0}, 8},
      {"pop-up window", {NumberedTopics(5), 1, true, 25, 0, 0}, 2},
      {"after a spacer", {{"One", "Two", "", "Four", "", "", "Seven"}, 1, false, 25, 0, 0}, 7},
      {"43 rows", {NumberedTopics(6), 1, false, 43, 0, 0}, 3},
      {"50 rows", {NumberedTopics(6), 2, false, 50, 0, 0}, 4},
      {"placed off-centre", {NumberedTopics(6), 1, false, 25, 5, 3}, 4},
  };
  return *cases;
}

class MenuPointerTest : public MenuTest {
 protected:
  MenuDefinition Prepare(const LayoutCase& c) {
    return MenuTest::Prepare(c.layout, PointingMachine());
  }

  // Where the pick of topic t stands on the screen (1-based, its first text
  // cell), and how wide it is.
  static PickPlace PlaceOfTopic(const MenuDefinition& menu, int t, int& width) {
    const MenuRun run = LaidOut(menu);
    int line = 1;
    while (run.TopicNumber[static_cast<std::size_t>(line - 1)] != t) ++line;
    width = run.PickWidth;
    return PlaceOfPick(run, line);
  }

  void Click(int column, int row) { host_.PointAt(column, row).Buttons(1).Buttons(0); }

  int Run(const MenuDefinition& menu, int start = 1) {
    std::int16_t choice = static_cast<std::int16_t>(start);
    RunMenu(menu, choice);
    return choice;
  }
};

TEST_F(MenuPointerTest, ALeftClickOnAPickChoosesItFromItsMarkerToItsLastCell) {
  for (const LayoutCase& c : LayoutCases()) {
    SCOPED_TRACE(c.name);
    for (const int offset : {-1, 0}) {
      const MenuDefinition menu = Prepare(c);
      int width = 0;
      const PickPlace place = PlaceOfTopic(menu, c.target, width);
      Click(place.column + (offset < 0 ? -1 : width - 1), place.row);
      EXPECT_EQ(Run(menu), c.target) << (offset < 0 ? "marker" : "last cell");
      EXPECT_FALSE(MenuEngine().MenuEscaped);
    }
  }
}

TEST_F(MenuPointerTest, ThePointerOverAPickHighlightsItAndEnterChoosesIt) {
  for (const LayoutCase& c : LayoutCases()) {
    SCOPED_TRACE(c.name);
    const MenuDefinition menu = Prepare(c);
    int width = 0;
    const PickPlace place = PlaceOfTopic(menu, c.target, width);
    host_.PointAt(place.column + width / 2, place.row).Press(kEnterStroke);
    EXPECT_EQ(Run(menu), c.target);
    EXPECT_EQ(ScreenChar(place.column - 1, place.row), kHighlightMarker)
        << "the marker is drawn in front of the pick pointed at";
  }
}

TEST_F(MenuPointerTest, AClickBesideThePicksChoosesNothing) {
  for (const LayoutCase& c : LayoutCases()) {
    SCOPED_TRACE(c.name);
    const MenuDefinition menu = Prepare(c);
    int width = 0;
    const PickPlace place = PlaceOfTopic(menu, c.target, width);
    const PickPlace first = PlaceOfTopic(menu, 1, width);
    Click(place.column, first.row - 1);   // the row above the picks
    Click(place.column, place.row - 60);  // far above (clamped to row 1)
    Click(1, 1);
    host_.Press(kEscStroke);
    EXPECT_EQ(Run(menu, 1), 1);
    EXPECT_TRUE(MenuEngine().MenuEscaped) << "only Esc ended the menu";
  }
}

TEST_F(MenuPointerTest, ASpacerLineIsNoPick) {
  const MenuDefinition menu = Prepare(LayoutCases()[4]);
  int width = 0;
  const PickPlace seven = PlaceOfTopic(menu, 7, width);
  Click(seven.column, seven.row - 1);  // the spacer line above Seven
  host_.Press(kEnterStroke);
  EXPECT_EQ(Run(menu, 2), 2);
}

}  // namespace
}  // namespace taviron
