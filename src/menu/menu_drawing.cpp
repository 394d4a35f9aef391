/*
 * Draws a laid-out menu by adding the console's screen-row offset to the layout's logical rows.
 * DrawMenu paints in layers, each over the one before: the area or pop-up window with its shadow,
 * then the frame or bar and rule, the headings and the display lines, and last the first
 * highlight. PlaceOfPick gives every pick position to both DrawPick and FocusOn, and DrawHighlight
 * pairs each highlight with a new view focus.
 */
#include "menu/menu_drawing.h"

#include "console/display.h"
#include "menu/menu_styles.h"
#include "pc/machine.h"
#include "screen/boxes.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace taviron {
namespace {

constexpr int kShadowWindowStyle = 5;  // blank panel with a shadow
constexpr int kPlainWindowStyle = 0;   // blank panel without one

// Turns logical rows 1..25 into screen rows; PlaceOfPick already returns screen rows, so its rows
// must not pass through here a second time.
int ScreenRow(int logical_row) { return logical_row + ConsoleServices().ScreenRowOffset; }

void PutOnRow(int column, int row, int foreground, int background, const ScreenText& text) {
  PutColoured(column, ScreenRow(row), foreground, background, text);
}

void DrawArea(const MenuRun& run) {
  const MenuDefinition& menu = run.Menu;
  const int left = run.AreaLeftCol, top = run.AreaTopRow, right = run.RightCol,
            bottom = run.BottomRow;
  if (MenuEngine().PopUp) {
    // ScreenRow(bottom) is 1-based, so it is below TextRowCount() only when at least one screen
    // row lies under the area for the window's shadow.
    const bool shadow_row_on_screen = ScreenRow(bottom) < TextRowCount();
    const int style = shadow_row_on_screen ? kShadowWindowStyle : kPlainWindowStyle;
    OpenWindow(left, ScreenRow(top), right, ScreenRow(bottom), menu.NormalFg, menu.NormalBg, style);
    return;
  }
  BlankRect(left, ScreenRow(top), right, ScreenRow(bottom), menu.NormalFg, menu.NormalBg);
  // Outside pop-up mode the shadow is drawn by hand in black: a column left of the area, from its
  // second row to one row below it, and a strip along that lower row. An area starting in column 1
  // leaves no room, so it gets no shadow; RowBelowShadow applies the same column test.
  if (!BoxKind(menu.BoxStyle).HasShadow() || left <= 1) return;
  for (int row = top + 1; row <= bottom + 1; ++row) {
    PutOnRow(left - 1, row, menu.NormalFg, 0, " ");
  }
  PutOnRow(left, bottom + 1, menu.NormalFg, 0,
           RepeatChar(static_cast<std::uint8_t>(right - left - 1), ' '));
}

void DrawBarAndRule(const MenuRun& run) {
  const MenuDefinition& menu = run.Menu;
  // The bar (character 223) covers every column of the area on its top row; the rule (196) has the
  // same width on the last heading row.
  const ScreenText bar =
      RepeatChar(static_cast<std::uint8_t>(run.RightCol - run.AreaLeftCol + 1), 223);
  const ScreenText rule = RepeatChar(static_cast<std::uint8_t>(bar.size()), 196);
  PutOnRow(run.AreaLeftCol, run.AreaTopRow, menu.FrameFg, menu.NormalBg, bar);
  PutOnRow(run.AreaLeftCol, run.AreaTopRow + run.HeadingRows - 1, menu.FrameFg, menu.NormalBg,
           rule);
}

void DrawBorder(const MenuRun& run) {
  const MenuDefinition& menu = run.Menu;
  const BoxKind box(menu.BoxStyle);
  if (box.HasBarAndRule()) DrawBarAndRule(run);
  if (!box.HasFrame()) return;
  DrawFrame(run.AreaLeftCol, ScreenRow(run.AreaTopRow), run.RightCol, ScreenRow(run.BottomRow),
            menu.FrameFg, menu.NormalBg, box.FrameLineStyle());
}

// A heading too wide for the area is written from the left column. It is cut
// at column 80, so that it never runs on to the next row, and in a pop-up
// window at the window's right edge, so that closing the window restores
// everything the menu drew.
void DrawHeading(const MenuRun& run, int row, const ScreenText& heading) {
  if (heading.empty()) return;
  const MenuDefinition& menu = run.Menu;
  const int last = MenuEngine().PopUp ? run.RightCol : kLogicalColumns;
  ScreenText text = heading;
  // Example: outside pop-up mode, an area starting at column 30 keeps at most 80 + 1 - 30 = 51
  // characters, which fill columns 30..80.
  text.Truncate(static_cast<std::size_t>(last + 1 - run.AreaLeftCol));
  PutCentred(run.AreaLeftCol, run.RightCol, ScreenRow(row), menu.HighlightFg, menu.NormalBg, text);
}

void DrawHeadings(const MenuRun& run) {
  const MenuDefinition& menu = run.Menu;
  // A border moves the headings down one row. HeadingRows is 2 only with a single heading and no
  // bar, so Heading2 then takes the first row.
  const int first = run.AreaTopRow + (BoxKind(menu.BoxStyle).HasBorder() ? 1 : 0);
  DrawHeading(run, first, menu.Heading1);
  DrawHeading(run, first + (run.HeadingRows == 2 ? 0 : 1), menu.Heading2);
}

}  // namespace

ViewFocus FocusOn(const MenuRun& run, int n) {
  const int columns = run.Menu.PicksPerLine;
  const PickPlace place = PlaceOfPick(run, n);
  const CellRect area = {.left = run.AreaLeftCol - 1,
                         .top = ScreenRow(run.AreaTopRow) - 1,
                         .right = run.RightCol - 1,
                         .bottom = ScreenRow(run.BottomRow) - 1};
  const CellRect line = {.left = place.column - 2,
                         .top = place.row - 1,
                         .right = place.column + run.PickWidth - 2,
                         .bottom = place.row - 1};
  const int first_of_last_row = (run.LineCount - 1) / columns * columns + 1;
  const CellRect surroundings = {.left = n % columns == 1 || columns == 1 ? area.left : line.left,
                                 .top = n <= columns ? area.top : line.top,
                                 .right = n % columns == 0 ? area.right : line.right,
                                 .bottom = n >= first_of_last_row ? area.bottom : line.bottom};
  return {
      .line = line, .surroundings = surroundings, .area = area, .text_column = place.column - 1};
}

int RowBelowShadow(const MenuRun& run) {
  const bool shadow = BoxKind(run.Menu.BoxStyle).HasShadow() && run.AreaLeftCol > 1;
  return ScreenRow(run.BottomRow) + (shadow ? 2 : 1);
}

ScreenText RepeatChar(std::uint8_t count, std::uint8_t character) {
  ScreenText text;
  for (int i = 0; i < count; ++i) text += static_cast<char>(character);
  return text;
}

PickPlace PlaceOfPick(const MenuRun& run, int n) {
  const MenuDefinition& menu = run.Menu;
  const int border = BoxKind(menu.BoxStyle).HasBorder() ? 1 : 0;
  const int columns = menu.PicksPerLine;
  // Lines fill each row from left to right, and n % columns == 0 marks the last cell of a row.
  // Example: with 2 columns, n 4, AreaLeftCol 20, Margin 3, a border and PickWidth 10, the pick is
  // on row 2 in cell 2 at column 20 + 3 + 1 + 11 + 1 = 36, with its marker in 35.
  int cell = n % columns;
  const int pick_row = n / columns + (cell != 0 ? 1 : 0);
  const int row = run.AreaTopRow + border + run.HeadingRows + pick_row - 1;
  if (cell == 0) cell = columns;
  const int column = run.AreaLeftCol + menu.Margin + 1 + (run.PickWidth + 1) * (cell - 1) + border;
  return {column, ScreenRow(row)};
}

void DrawPick(const MenuRun& run, int n, bool highlighted) {
  const MenuDefinition& menu = run.Menu;
  const PickPlace place = PlaceOfPick(run, n);
  const ScreenText& text = run.Menu.Topics[static_cast<std::size_t>(n - 1)];
  const int background = highlighted ? menu.HighlightBg : menu.NormalBg;
  PutColoured(place.column, place.row, highlighted ? menu.HighlightFg : menu.NormalFg, background,
              text);
  PutColoured(place.column - 1, place.row, highlighted ? menu.FrameFg : menu.NormalFg, background,
              RepeatChar(1, highlighted ? kHighlightMarker : ' '));
}

void DrawMenu(MenuRun& run) {
  DrawArea(run);
  DrawBorder(run);
  DrawHeadings(run);
  int first = 0;
  for (int n = 1; n <= run.LineCount; ++n) {
    DrawPick(run, n, false);
    if (run.TopicNumber[static_cast<std::size_t>(n - 1)] == run.Choice) first = n;
  }
  run.HighlightLine = static_cast<std::int16_t>(first == 0 ? 1 : first);
  DrawHighlight(run);
}

void DrawHighlight(const MenuRun& run) {
  DrawPick(run, run.HighlightLine, true);
  SetViewFocus(FocusOn(run, run.HighlightLine));
}

}  // namespace taviron
