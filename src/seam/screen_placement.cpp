#include "seam/screen_placement.h"

#include <algorithm>
#include <initializer_list>

namespace taviron {
namespace {

struct Span {
  int first = 0;  // first cell of the screen shown
  int count = 0;
  int offset = 0;  // terminal cell it shows at
};

Span Centre(int screen_size, int terminal_size) {
  const int size = std::max(terminal_size, 0);
  if (size >= screen_size) return {0, screen_size, (size - screen_size) / 2};
  return {(screen_size - size) / 2, size, 0};
}

// Screen cells first..last on one side (rows or columns).
struct Extent {
  int first = 0;
  int last = 0;
};

// The first cell of a view `size` cells long over a screen `screen_size`
// long (0 where it shows the whole screen) that shows the first extent whole
// and as much of each later one as fits, nearest `nearest`; none when the
// first extent is longer than the view. Each extent narrows the views still
// in question to those that show the most of it: all of it where it fits,
// else nothing outside it.
std::optional<int> FirstShown(int nearest, int size, int screen_size,
                              std::initializer_list<Extent> nested) {
  if (size >= screen_size) return 0;
  const Extent& must = *nested.begin();
  if (must.last - must.first + 1 > size) return std::nullopt;
  int low = 0;
  int high = screen_size - size;
  for (const Extent& extent : nested) {
    const bool fits = extent.last - extent.first + 1 <= size;
    const int from = std::max(low, fits ? extent.last - size + 1 : extent.first);
    const int to = std::min(high, fits ? extent.first : extent.last - size + 1);
    if (from > to) continue;  // not inside the extent before it: nothing more to gain
    low = from;
    high = to;
  }
  return std::clamp(nearest, low, high);
}

}  // namespace

ScreenPlacement PlaceScreen(int screen_rows, int terminal_rows, int terminal_columns) {
  const Span rows = Centre(screen_rows, terminal_rows);
  const Span columns = Centre(kScreenColumns, terminal_columns);
  return {.first_row = rows.first,
          .first_column = columns.first,
          .rows = rows.count,
          .columns = columns.count,
          .top = rows.offset,
          .left = columns.offset};
}

std::optional<ScreenPlacement> FollowFocus(const ScreenPlacement& centred, int screen_rows,
                                           const ViewFocus& focus,
                                           std::optional<ScreenCell> nearest) {
  const ScreenCell from = nearest.value_or(ScreenCell{centred.first_column, centred.first_row});
  const CellRect& line = focus.line;
  const CellRect& around = focus.surroundings;
  const CellRect& area = focus.area;
  const std::optional<int> row =
      FirstShown(from.row, centred.rows, screen_rows,
                 {{line.top, line.bottom}, {around.top, around.bottom}, {area.top, area.bottom}});
  const std::optional<int> column =
      FirstShown(from.column, centred.columns, kScreenColumns,
                 {{line.left, line.right}, {around.left, around.right}, {area.left, area.right}});
  if (!row || !column) return std::nullopt;
  ScreenPlacement place = centred;
  place.first_row = *row;
  place.first_column = *column;
  return place;
}

std::optional<ScreenCell> ScreenCellAt(const ScreenPlacement& place, int terminal_column,
                                       int terminal_row) {
  const int column = terminal_column - place.left;
  const int row = terminal_row - place.top;
  if (column < 0 || column >= place.columns || row < 0 || row >= place.rows) return std::nullopt;
  return ScreenCell{place.first_column + column, place.first_row + row};
}

std::optional<ScreenPlacement> ChooseView(int screen_rows, int window_rows, int window_columns,
                                          const std::optional<ViewFocus>& focus,
                                          std::optional<ScreenCell>& followed) {
  const ScreenPlacement centred = PlaceScreen(screen_rows, window_rows, window_columns);
  if (!focus) {
    followed.reset();
    return centred;
  }
  const std::optional<ScreenPlacement> view = FollowFocus(centred, screen_rows, *focus, followed);
  followed = view ? std::optional(ScreenCell{view->first_column, view->first_row}) : std::nullopt;
  return view;
}

}  // namespace taviron
