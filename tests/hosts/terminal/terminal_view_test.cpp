#include "hosts/terminal/terminal_view.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>

namespace taviron {
namespace {

TEST(TerminalView, AttributesBecomeTerminalColoursAndAttributes) {
  const struct {
    std::uint8_t attribute;
    ColourDepth depth;
    short foreground, background;
    bool bold, blink, reverse, hidden;
  } kCases[] = {
      // Sixteen colours: bright foregrounds are colours of their own.
      {0x07, ColourDepth::kSixteen, 7, 0, false, false, false, false},
      {0x1E, ColourDepth::kSixteen, 11, 4, false, false, false, false},  // yellow on blue
      {0x4E, ColourDepth::kSixteen, 11, 1, false, false, false, false},  // yellow on red
      {0x36, ColourDepth::kSixteen, 3, 6, false, false, false, false},   // brown on cyan
      {0x8F, ColourDepth::kSixteen, 15, 0, false, true, false, false},   // blinking white
      {0x08, ColourDepth::kSixteen, 8, 0, false, false, false, false},   // dark grey
      // Eight colours: bright shows as bold.
      {0x1E, ColourDepth::kEight, 3, 4, true, false, false, false},
      {0x0F, ColourDepth::kEight, 7, 0, true, false, false, false},
      {0x70, ColourDepth::kEight, 0, 7, false, false, false, false},
      // No colours: a background is reverse video, brightness bold.
      {0x70, ColourDepth::kNone, 7, 0, false, false, true, false},
      {0x7F, ColourDepth::kNone, 7, 0, true, false, true, false},
      {0x0F, ColourDepth::kNone, 7, 0, true, false, false, false},
      {0x00, ColourDepth::kNone, 7, 0, false, false, false, true},
      {0x77, ColourDepth::kEight, 7, 7, false, false, false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << "attribute " << int{c.attribute} << " depth " << static_cast<int>(c.depth));
    const CellStyle style = StyleOf(c.attribute, c.depth);
    EXPECT_EQ(style.foreground, c.foreground);
    EXPECT_EQ(style.background, c.background);
    EXPECT_EQ(style.bold, c.bold);
    EXPECT_EQ(style.blink, c.blink);
    EXPECT_EQ(style.reverse, c.reverse);
    EXPECT_EQ(style.hidden, c.hidden);
  }
}

// Every colour combination gets a pair of its own within the pairs the
// terminal is asked for, and pair 0 (the terminal's light grey on black
// unless told otherwise) only serves light grey on black.
TEST(TerminalView, ColourPairsAreDistinctAndInRange) {
  for (const ColourDepth depth : {ColourDepth::kEight, ColourDepth::kSixteen}) {
    std::map<short, std::pair<short, short>> colours_of_pair;
    for (int attribute = 0; attribute < 0x100; ++attribute) {
      const CellStyle style = StyleOf(static_cast<std::uint8_t>(attribute), depth);
      ASSERT_GE(style.pair, 0);
      ASSERT_LT(style.pair, PairsNeeded(depth));
      const auto colours = std::make_pair(style.foreground, style.background);
      const auto [entry, added] = colours_of_pair.emplace(style.pair, colours);
      EXPECT_EQ(entry->second, colours) << "pair " << style.pair << " serves two combinations";
    }
    EXPECT_EQ(colours_of_pair.size(), static_cast<std::size_t>(PairsNeeded(depth)));
    EXPECT_EQ(colours_of_pair[0], std::make_pair(short{7}, short{0}));
  }
}

TEST(TerminalView, ScreenIsCentredOrItsCentreShown) {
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

TEST(TerminalView, AFocusKeepsItsLineInViewWithAsMuchAroundItAsFits) {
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

TEST(TerminalView, OnlyBlanksOnBlackShowNothing) {
  const std::pair<std::uint16_t, bool> kCases[] = {
      {0x0720, true},  {0x0700, true},  {0x07FF, true},         {0x0F20, true}, {0x8720, true},
      {0x1720, false}, {0x0741, false}, {0x0000 | 0xB0, false}, {0x7020, false}};
  for (const auto& [cell, nothing] : kCases) EXPECT_EQ(ShowsNothing(cell), nothing) << cell;
}

}  // namespace
}  // namespace taviron
