/*
 * Turns the working copy of a menu into display lines and a rectangle on the 80 x 25 logical
 * screen. ClassifyTopics sets the line kinds and LastTopic that LayoutMenu reads, so it runs
 * first. Each later step relies on the one before: prefixes, compaction, width, column fitting and
 * padding, then placement.
 */
#include "menu/menu_layout.h"

#include <algorithm>

namespace taviron {
namespace {

ScreenText& LineText(MenuRun& run, int n) {
  return run.Menu.Topics[static_cast<std::size_t>(n - 1)];
}

void AddPrefixes(MenuRun& run) {
  // Runs before compaction, so each prefix carries the topic number and not the display line:
  // after a dropped blank, topic 5 still reads "5 ". Spacers and dropped lines get no prefix.
  run.Prefixes = FittedPrefixKind(PrefixKindOf(run.Menu.PrefixMode), run.LastTopic);
  for (int n = 1; n <= run.LastTopic; ++n) {
    if (run.LineKind[static_cast<std::size_t>(n - 1)] != kPickLine) continue;
    ScreenText& text = LineText(run, n);
    text = TopicPrefix(run.Prefixes, n) + text;
  }
}

// Removes the dropped blanks; the lines after them move up with their kind
// and topic number. Returns how many lines are kept.
int CompactLines(MenuRun& run) {
  int kept = 0;
  for (int n = 1; n <= run.LastTopic; ++n) {
    const auto from = static_cast<std::size_t>(n - 1);
    if (run.LineKind[from] == kDroppedLine) continue;
    // The destination index never passes the source, so copying forward in place never overwrites
    // a line still to be read. Later loops stop at the kept count or at LineCount.
    const auto to = static_cast<std::size_t>(kept++);
    run.Menu.Topics[to] = run.Menu.Topics[from];
    run.LineKind[to] = run.LineKind[from];
    run.TopicNumber[to] = static_cast<std::uint8_t>(n);
  }
  return kept;
}

int WidestLine(MenuRun& run, int lines) {
  std::size_t widest = 0;
  for (int n = 1; n <= lines; ++n) widest = std::max(widest, LineText(run, n).size());
  return static_cast<int>(widest);
}

// The columns left for the pick cells. A margin that would leave none is
// lowered to the widest that leaves one.
int AvailableWidth(MenuDefinition& menu) {
  const int frame = BoxKind(menu.BoxStyle).ExtraColumns();
  // Example: style 6 adds 3 columns, so the margin is held to (78 - 3) / 2 = 37, which leaves 79 -
  // 74 - 3 = 2 columns. Any margin up to this bound leaves at least one column.
  const int widest_margin = (kLogicalColumns - 2 - frame) / 2;
  if (menu.Margin > widest_margin) menu.Margin = static_cast<std::uint8_t>(widest_margin);
  return kLogicalColumns - 1 - 2 * menu.Margin - frame;
}

// Each pick cell is a marker column and PickWidth text columns; C cells must
// fit the available width, by cutting up to three characters or by fewer cells.
void FitColumns(MenuRun& run, int avail) {
  int columns = run.Menu.PicksPerLine;
  const int width = run.PickWidth;
  if (columns * (width + 1) <= avail) return;
  // Cutting three characters shrinks a cell from width + 1 to width - 2. Example: 2 columns of
  // width 40 in 76 columns need 82 columns, but only 76 once cut, so PickWidth becomes 76 / 2 - 1
  // = 37.
  if (columns * (width - 2) <= avail && avail / columns >= 1) {
    run.PickWidth = static_cast<std::uint8_t>(avail / columns - 1);
    return;
  }
  while (columns > 0 && columns * (width + 1) > avail) --columns;
  if (columns == 0) {
    run.PickWidth = static_cast<std::uint8_t>(avail - 1);
    columns = 1;
  }
  run.Menu.PicksPerLine = static_cast<std::uint8_t>(columns);
}

void EqualiseWidths(MenuRun& run, int lines) {
  for (int n = 1; n <= lines; ++n) {
    ScreenText& text = LineText(run, n);
    text.Truncate(run.PickWidth);
    while (text.size() < run.PickWidth) text += ' ';
  }
}

void PlaceHorizontally(MenuRun& run) {
  const MenuDefinition& menu = run.Menu;
  const int box_width = 2 * menu.Margin + menu.PicksPerLine * (run.PickWidth + 1) +
                        BoxKind(menu.BoxStyle).ExtraColumns();
  int left = menu.LeftCol;
  // Example: margin 3, one column of width 20 and style 6 give a width of 6 + 21 + 3 = 30, a
  // centred left column of 25 and RightCol 55. An area that would reach column 80 is moved left
  // until RightCol is 80.
  if (left == 0) left = std::max(1, (kLogicalColumns - box_width) / 2);
  if (left + box_width < kLogicalColumns) {
    run.RightCol = static_cast<std::int16_t>(left + box_width);
  } else {
    run.RightCol = kLogicalColumns;
    left = kLogicalColumns + 1 - box_width;
  }
  run.AreaLeftCol = static_cast<std::int16_t>(left);
}

int HeadingRowsOf(const MenuDefinition& menu) {
  // One row per heading, one more under them when there is any, and one for the bar: two headings
  // give 3 rows, or 4 with style 5.
  int rows = (menu.Heading1.empty() ? 0 : 1) + (menu.Heading2.empty() ? 0 : 1);
  if (rows > 0) ++rows;
  if (BoxKind(menu.BoxStyle).HasBarAndRule()) ++rows;
  return rows;
}

// Places the area on the rows, and shows the lines that fit on them.
void PlaceVertically(MenuRun& run, int lines) {
  const MenuDefinition& menu = run.Menu;
  const BoxKind box(menu.BoxStyle);
  const int columns = menu.PicksPerLine;
  const int pick_rows = lines / columns + (lines % columns != 0 ? 1 : 0);
  const int border_rows = box.ExtraRows();
  run.LineCount = static_cast<std::uint8_t>(lines);
  run.HeadingRows = static_cast<std::int16_t>(HeadingRowsOf(menu));
  const int under_picks = run.HeadingRows > 0 ? 1 : 0;
  int box_height = border_rows + pick_rows + run.HeadingRows + under_picks;
  // Example: 30 lines in one column, with style 6 and two headings, need 3 + 30 + 3 + 1 = 37 rows,
  // so only 25 - 3 - 3 - 1 = 18 lines are shown.
  if (box_height > kLogicalRows) {
    const int rows_for_picks = kLogicalRows - border_rows - run.HeadingRows - under_picks;
    run.LineCount = static_cast<std::uint8_t>(columns * rows_for_picks);
    box_height = kLogicalRows;
  }
  const bool shadow_row = box.HasShadow();
  int top = menu.TopRow;
  if (top == 0) top = (kLogicalRows - box_height) / 2 + 1;
  if (top + box_height - 1 <= kLogicalRows) {
    run.BottomRow = static_cast<std::int16_t>(top + box_height - 1 - (shadow_row ? 1 : 0));
  } else {
    run.BottomRow = shadow_row ? kLogicalRows - 1 : kLogicalRows;
    top = kLogicalRows + 1 - box_height;
  }
  run.AreaTopRow = static_cast<std::int16_t>(top);
}

}  // namespace

void ClassifyTopics(MenuRun& run) {
  run.PickCount = 0;
  run.LastTopic = 0;
  bool spacer_placed = false;
  // PicksPerLine is read before LayoutMenu raises 0 to 1, so only a record that asks for exactly
  // one pick per line gets spacers.
  const bool spacers = MenuEngine().SpacerBlanks && run.Menu.PicksPerLine == 1;
  for (int n = 1; n <= kMaxTopics; ++n) {
    const auto index = static_cast<std::size_t>(n - 1);
    if (!run.Menu.Topics[index].empty()) {
      ++run.PickCount;
      run.LastTopic = static_cast<std::uint8_t>(n);
      spacer_placed = false;
      run.LineKind[index] = kPickLine;
    } else if (spacers && !spacer_placed) {
      spacer_placed = true;
      run.LineKind[index] = kSpacerLine;
    } else {
      run.LineKind[index] = kDroppedLine;
    }
  }
  if (run.LastTopic == 0) MenuError(kNoMenuTopics);
}

void LayoutMenu(MenuRun& run) {
  if (run.Menu.PicksPerLine < 1) run.Menu.PicksPerLine = 1;
  AddPrefixes(run);
  const int kept = CompactLines(run);
  run.PickWidth = static_cast<std::uint8_t>(WidestLine(run, kept));
  FitColumns(run, AvailableWidth(run.Menu));
  EqualiseWidths(run, kept);
  PlaceHorizontally(run);
  PlaceVertically(run, kept);
}

}  // namespace taviron
