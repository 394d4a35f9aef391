// Where the PC screen shows in a window: centred, or following the focus.
#include "seam/screen_placement.h"

#include <gtest/gtest.h>

#include <optional>

namespace taviron {
namespace {

TEST(ScreenPlacement, ScreenIsCentredOrItsCentreShown) {
  const struct {
    int screen_rows, terminal_rows, terminal_columns;
    ScreenPlacement expected;
  } kCases[] = {
      {25, 25, 80, {0, 0, 25, 80, 0, 0}},
      {25, 24, 80, {0, 0, 24, 80, 0, 0}},  // 80x24: the bottom (shadow) row goes
      {25, 30, 132, {0, 0, 25, 80, 2, 26}},
      {50, 50, 132, {0, 0, 50, 80, 0, 26}},
      {43, 45, 81, {0, 0, 43, 80, 1, 0}},
      {25, 20, 60, {2, 10, 20, 60, 0, 0}},
      {25, 0, 0, {12, 40, 0, 0, 0, 0}},
  };
  for (const auto& c : kCases) {
    const ScreenPlacement place = PlaceScreen(c.screen_rows, c.terminal_rows, c.terminal_columns);
    SCOPED_TRACE(testing::Message() << c.terminal_columns << "x" << c.terminal_rows);
    EXPECT_EQ(place.first_row, c.expected.first_row);
    EXPECT_EQ(place.first_column, c.expected.first_column);
    EXPECT_EQ(place.rows, c.expected.rows);
    EXPECT_EQ(place.columns, c.expected.columns);
    EXPECT_EQ(place.top, c.expected.top);
    EXPECT_EQ(place.left, c.expected.left);
  }
}

// A tall menu (rows 0-23: frame, two headings and a blank row above the
// picks on rows 4-21, a blank row and the frame below them), 47 columns wide
// from column 16, with picks of 39 cells from column 20; and a short one.
ViewFocus TallMenuPick(int row) {
  const CellRect area = {.left = 16, .top = 0, .right = 62, .bottom = 23};
  const CellRect line = {.left = 20, .top = row, .right = 58, .bottom = row};
  return {.line = line,
          .surroundings = {.left = area.left,
                           .top = row == 4 ? area.top : row,
                           .right = area.right,
                           .bottom = row == 21 ? area.bottom : row},
          .area = area};
}
ViewFocus ShortMenuPick(int row, int top) {
  const CellRect area = {.left = 16, .top = top, .right = 62, .bottom = top + 11};
  const CellRect line = {.left = 20, .top = row, .right = 58, .bottom = row};
  return {.line = line, .surroundings = {area.left, row, area.right, row}, .area = area};
}

TEST(ScreenPlacement, AFocusKeepsItsLineInViewWithAsMuchAroundItAsFits) {
  const struct {
    const char* name;
    int screen_rows, terminal_rows, terminal_columns;
    ViewFocus focus;
    std::optional<ScreenCell> nearest;     // the last view that followed the focus
    std::optional<ScreenCell> first_cell;  // the view's; none: too small
  } kCases[] = {
      {"as large as the screen: centred", 25, 30, 132, TallMenuPick(21), {}, {{0, 0}}},
      {"80x24: today's picture", 25, 24, 80, TallMenuPick(21), {{0, 0}}, {{0, 0}}},
      {"first pick: the headings above it", 25, 15, 80, TallMenuPick(4), {}, {{0, 0}}},
      {"Home from the bottom: up to the frame", 25, 15, 80, TallMenuPick(4), {{0, 9}}, {{0, 0}}},
      {"last pick: the frame below it", 25, 15, 80, TallMenuPick(21), {{0, 0}}, {{0, 9}}},
      {"a pick in view: no move", 25, 15, 80, TallMenuPick(12), {{0, 9}}, {{0, 9}}},
      {"a pick just above: one row", 25, 15, 80, TallMenuPick(8), {{0, 9}}, {{0, 8}}},
      {"a pick just below: one row", 25, 15, 80, TallMenuPick(15), {{0, 0}}, {{0, 1}}},
      {"a middle pick at first: centred", 25, 15, 80, TallMenuPick(12), {}, {{0, 5}}},
      {"narrow: the whole line, centred", 25, 15, 40, TallMenuPick(4), {}, {{20, 0}}},
      {"narrow: moved only as far as the line needs",
       25,
       15,
       40,
       TallMenuPick(5),
       {{16, 0}},
       {{19, 0}}},
      {"60x24: the area fits, centred", 25, 24, 60, ShortMenuPick(10, 6), {}, {{10, 0}}},
      {"50 rows, the area in the centred part", 50, 25, 80, ShortMenuPick(24, 18), {}, {{0, 12}}},
      {"50 rows, the area below it", 50, 25, 80, ShortMenuPick(40, 34), {}, {{0, 21}}},
      {"the line wider than the terminal", 25, 5, 30, TallMenuPick(4), {}, {}},
      {"no rows at all", 25, 0, 80, TallMenuPick(4), {}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const ScreenPlacement centred = PlaceScreen(c.screen_rows, c.terminal_rows, c.terminal_columns);
    const std::optional<ScreenPlacement> view =
        FollowFocus(centred, c.screen_rows, c.focus, c.nearest);
    ASSERT_EQ(view.has_value(), c.first_cell.has_value());
    if (!view) continue;
    EXPECT_EQ(view->first_column, c.first_cell->column);
    EXPECT_EQ(view->first_row, c.first_cell->row);
    ScreenPlacement moved = centred;
    moved.first_row = view->first_row;
    moved.first_column = view->first_column;
    EXPECT_EQ(*view, moved) << "only the first cell shown moves";
  }
}

// Without a focus the view is the centred one and the followed view is
// forgotten; with one it follows from the view it followed last; a focus line
// that does not fit leaves no view.
TEST(ScreenPlacement, AViewIsChosenFromTheFocusAndTheLastViewThatFollowedIt) {
  std::optional<ScreenCell> followed = ScreenCell{0, 9};
  EXPECT_EQ(ChooseView(25, 15, 80, std::nullopt, followed), PlaceScreen(25, 15, 80));
  EXPECT_FALSE(followed.has_value());

  std::optional<ScreenPlacement> view = ChooseView(25, 15, 80, TallMenuPick(21), followed);
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->first_row, 9);
  ASSERT_TRUE(followed.has_value());
  EXPECT_EQ(followed->row, 9);
  view = ChooseView(25, 15, 80, TallMenuPick(12), followed);  // in view: no move
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->first_row, 9);

  EXPECT_FALSE(ChooseView(25, 5, 30, TallMenuPick(4), followed).has_value());
  EXPECT_FALSE(followed.has_value());
}

}  // namespace
}  // namespace taviron
