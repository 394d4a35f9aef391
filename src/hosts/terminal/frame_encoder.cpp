#include "hosts/terminal/frame_encoder.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "pc/cp437.h"
#include "seam/screen_shape.h"

namespace taviron {
namespace {

constexpr char kEsc = 0x1B;
constexpr std::uint8_t kBlank = 0x20;

// setf/setb number colours as the PC does (1 blue, 4 red).
short InColourOrder(int colour, bool pc_order) {
  constexpr std::array<short, 8> kSwapped = {0, 4, 2, 6, 1, 5, 3, 7};
  return static_cast<short>(pc_order ? (colour & 8) | kSwapped[colour & 7] : colour);
}

bool IsSgrParameter(char c) { return (c >= '0' && c <= '9') || c == ';'; }

// Sends the parts in order, each run of SGR parts as one sequence.
void AppendParts(std::string& out, const std::vector<const CapabilityPart*>& parts) {
  std::size_t index = 0;
  while (index < parts.size()) {
    if (!parts[index]->sgr) {
      out += parts[index++]->text;
      continue;
    }
    std::size_t end = index;
    while (end < parts.size() && parts[end]->sgr) ++end;
    out += "\x1b[";
    if (end - index == 1) {
      out += parts[index]->text;
    } else {
      for (std::size_t part = index; part < end; ++part) {
        if (part > index) out += ';';
        out += parts[part]->text.empty() ? "0" : parts[part]->text;
      }
    }
    out += 'm';
    index = end;
  }
}

}  // namespace

CapabilityParts SplitSgr(std::string_view text) {
  CapabilityParts parts;
  std::string bytes;
  std::size_t index = 0;
  while (index < text.size()) {
    if (text[index] == kEsc && index + 1 < text.size() && text[index + 1] == '[') {
      std::size_t end = index + 2;
      while (end < text.size() && IsSgrParameter(text[end])) ++end;
      if (end < text.size() && text[end] == 'm') {
        if (!bytes.empty()) parts.push_back({.text = std::exchange(bytes, {})});
        parts.push_back(
            {.sgr = true, .text = std::string(text.substr(index + 2, end - index - 2))});
        index = end + 1;
        continue;
      }
    }
    bytes += text[index++];
  }
  if (!bytes.empty()) parts.push_back({.text = bytes});
  return parts;
}

FrameEncoder::FrameEncoder(const TerminalCapabilities& capabilities, ColourDepth depth, int rows,
                           int columns, const GlyphChoice& glyphs)
    : capabilities_(capabilities),
      rows_(rows),
      columns_(columns),
      moves_(capabilities),
      glyphs_(glyphs, capabilities.line_drawing),
      erase_(capabilities.erase_characters),
      insert_blanks_(capabilities.insert_blanks) {
  const int without_colour =
      depth == ColourDepth::kNone ? 0 : capabilities.attributes_without_colour;
  for (int attribute = 0; attribute < 256; ++attribute) {
    const CellStyle style = StyleOf(static_cast<std::uint8_t>(attribute), depth);
    Pen& pen = pens_[static_cast<std::size_t>(attribute)];
    pen.bold = style.bold && (without_colour & kNoColourBold) == 0;
    pen.blink = style.blink && (without_colour & kNoColourBlink) == 0;
    pen.reverse = style.reverse && (without_colour & kNoColourReverse) == 0;
    if (depth != ColourDepth::kNone) {
      pen.foreground = style.foreground;
      pen.background = style.background;
    }
    hidden_[static_cast<std::size_t>(attribute)] = style.hidden;
  }
  // The SGR part of sgr0 resets; the rest (a character set choice, as in
  // xterm's ESC ( B) is sent once where a frame starts after other output.
  for (CapabilityPart& part : SplitSgr(capabilities.plain)) {
    if (part.sgr) reset_.push_back(std::move(part));
  }
  if (reset_.empty()) reset_ = SplitSgr(capabilities.plain);
  bold_ = SplitSgr(capabilities.bold);
  blink_ = SplitSgr(capabilities.blink);
  reverse_ = SplitSgr(capabilities.reverse);
}

bool FrameEncoder::IsWide(std::uint16_t cell) const {
  return font_.wide[static_cast<std::uint8_t>(cell)];
}

void FrameEncoder::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  cursor_ = {};
}

void FrameEncoder::Forget() {
  cursor_ = {};
  pen_known_ = false;
  line_drawing_ = -1;
}

void FrameEncoder::EndLineDrawing(std::string& out) {
  if (glyphs_.mode() == GlyphMode::kLineDrawing) SwitchLineDrawing(out, false);
}

std::uint16_t FrameEncoder::ShownForm(std::uint16_t cell) const {
  const auto attribute = static_cast<std::uint8_t>(cell >> 8);
  if ((cell & 0xFF) != 0 && !hidden_[attribute]) return cell;
  return static_cast<std::uint16_t>(attribute << 8 | kBlank);
}

void FrameEncoder::DrawAll(std::string& out, const ScreenPlacement& place,
                           std::span<std::uint16_t> shown, std::span<const std::uint16_t> cells,
                           int last_row) {
  Pen pen;
  const std::uint16_t cleared = ClearedCell(place, cells, pen);
  UsePen(out, pen);
  out += capabilities_.clear;
  cursor_ = {.row = 0};
  for (int row = 0; row < place.rows; ++row) {
    const auto first =
        static_cast<std::size_t>((place.first_row + row) * kScreenColumns + place.first_column);
    std::fill_n(shown.begin() + static_cast<std::ptrdiff_t>(first), place.columns, cleared);
  }
  DrawChanges(out, place, shown, cells, last_row);
}

// What the cleared terminal shows, and the pen to clear with: blank in the
// terminal's default colours, or, where erasing takes the background colour
// and the PC screen covers the whole terminal, blank in the colours of most
// blank cells. kUnknownCell when no PC cell looks like the cleared one.
std::uint16_t FrameEncoder::ClearedCell(const ScreenPlacement& place,
                                        std::span<const std::uint16_t> cells, Pen& pen) const {
  const bool whole =
      place.top == 0 && place.left == 0 && place.rows == rows_ && place.columns == columns_;
  const bool coloured = whole && capabilities_.erase_keeps_background;
  std::array<int, 256> blanks{};
  for (int row = 0; row < place.rows; ++row) {
    for (int column = 0; column < place.columns; ++column) {
      const std::uint16_t cell = ShownForm(cells[static_cast<std::size_t>(
          (place.first_row + row) * kScreenColumns + place.first_column + column)]);
      if ((cell & 0xFF) == kBlank) ++blanks[cell >> 8];
    }
  }
  int best = -1;
  for (int attribute = 0; attribute < 256; ++attribute) {
    const Pen& candidate = pens_[static_cast<std::size_t>(attribute)];
    const bool erasable = Erases(candidate) && (coloured || candidate == Pen{});
    const int count = blanks[static_cast<std::size_t>(attribute)];
    if (erasable && count > 0 && (best < 0 || count > blanks[static_cast<std::size_t>(best)])) {
      best = attribute;
    }
  }
  if (best < 0 || capabilities_.clear.empty()) {
    pen = Pen{};
    return kUnknownCell;
  }
  pen = pens_[static_cast<std::size_t>(best)];
  return static_cast<std::uint16_t>(best << 8 | kBlank);
}

void FrameEncoder::DrawChanges(std::string& out, const ScreenPlacement& place,
                               std::span<std::uint16_t> shown, std::span<const std::uint16_t> cells,
                               int last_row) {
  const auto columns = static_cast<std::size_t>(place.columns);
  const auto draw = [&](int row) {
    const auto first =
        static_cast<std::size_t>((place.first_row + row) * kScreenColumns + place.first_column);
    DrawRow(out, place.top + row, place.left, shown.subspan(first, columns),
            cells.subspan(first, columns));
  };
  const int last = last_row - place.first_row;
  for (int row = 0; row < place.rows; ++row) {
    if (row != last) draw(row);
  }
  if (last >= 0 && last < place.rows) draw(last);
}

// The row's cells as the terminal can show them: each half of a wide
// character whose other half the placement cuts off, or that would reach the
// cell at `end` the row leaves to DrawLastCell, as "?".
std::span<const std::uint16_t> FrameEncoder::WholeCharacters(std::span<const std::uint16_t> cells,
                                                             std::size_t end) {
  if (font_.right_half == 0) return cells;
  const std::span<std::uint16_t> row = std::span(row_).first(cells.size());
  std::copy(cells.begin(), cells.end(), row.begin());
  ReplaceLoneHalves(font_, row.first(end));
  ReplaceLoneHalves(font_, row.subspan(end));
  return row;
}

// The changed cells of one row of the placement, which starts at the
// terminal's row and column given.
void FrameEncoder::DrawRow(std::string& out, int row, int left, std::span<std::uint16_t> shown_row,
                           std::span<const std::uint16_t> cells) {
  const bool ends_bottom_right =
      row == rows_ - 1 && left + static_cast<int>(cells.size()) == columns_;
  const bool last_cell_scrolls =
      ends_bottom_right && capabilities_.wraps && !capabilities_.wrap_delayed;
  const std::size_t end = last_cell_scrolls ? cells.size() - 1 : cells.size();
  const std::span<const std::uint16_t> cells_row = WholeCharacters(cells, end);
  std::size_t column = 0;
  while (column < end) {
    if (shown_row[column] == ShownForm(cells_row[column])) {
      ++column;
      continue;
    }
    const int terminal_column = left + static_cast<int>(column);
    if (!RewriteGap(out, row, terminal_column, left, shown_row, cells_row)) {
      MoveToWrite(out, row, terminal_column);
    }
    column = WriteRun(out, shown_row.first(end), cells_row.first(end), column);
  }
  if (!last_cell_scrolls) return;
  const std::uint16_t last = ShownForm(cells_row.back());
  if (shown_row.back() != last && end > 0) {
    shown_row[end - 1] = ShownForm(cells_row[end - 1]);
    DrawLastCell(out, last, shown_row[end - 1]);
  }
  shown_row.back() = last;
}

// Writes the changed cells from `column` on in the colours of the first, up
// to one that is unchanged or coloured otherwise, where the cursor is; one
// pen for all of them. A run of blanks on the way may be erased instead,
// which leaves the cursor at its start. Returns the column after the cells
// written or erased.
std::size_t FrameEncoder::WriteRun(std::string& out, std::span<std::uint16_t> shown_row,
                                   std::span<const std::uint16_t> cells_row, std::size_t column) {
  const std::uint16_t first = ShownForm(cells_row[column]);
  UsePen(out, pens_[first >> 8]);
  std::size_t index = column;
  std::size_t erased = 0;
  while (index < cells_row.size()) {
    const std::uint16_t cell = ShownForm(cells_row[index]);
    if (cell >> 8 != first >> 8 || shown_row[index] == cell) break;
    if ((cell & 0xFF) == kBlank) {
      erased = EraseBlanks(out, shown_row.subspan(index), cells_row.subspan(index));
      if (erased > 0) break;
    }
    AppendGlyph(out, cell);
    shown_row[index] = cell;
    ++index;
    if (IsWide(cell)) {  // its right half comes with it
      shown_row[index] = ShownForm(cells_row[index]);
      ++index;
    }
  }
  Advance(static_cast<int>(index - column));
  return index + erased;
}

// Erases the changed blanks from the first cell, a blank, on (ech) where that at
// least halves the bytes of writing them (moving over them included when a
// changed cell follows; for fewer a terminal parses text as fast) and the
// pen erases to what they show; `shown_after` then holds them. Returns how
// many.
std::size_t FrameEncoder::EraseBlanks(std::string& out, std::span<std::uint16_t> shown_after,
                                      std::span<const std::uint16_t> cells_after) {
  const std::uint16_t blank = ShownForm(cells_after.front());
  // Right after a wrap the cursor may still stand on the row before.
  if (!erase_.present() || cursor_.wrapped || !Erases(pen_)) return 0;
  std::size_t count = 0;
  while (count < cells_after.size() && ShownForm(cells_after[count]) == blank &&
         shown_after[count] != blank) {
    ++count;
  }
  const bool changed_after =
      count < cells_after.size() && shown_after[count] != ShownForm(cells_after[count]);
  const auto length = static_cast<int>(count);
  if (2 * (erase_.Length(length) + (changed_after ? moves_.ShortestAcross() : 0)) > count) return 0;
  erase_.Append(out, length);
  std::fill_n(shown_after.begin(), count, blank);
  return count;
}

// Erased cells show blank in the pen's background where erasing takes it
// (bce), else in the terminal's default colours; no attribute shows on them.
bool FrameEncoder::Erases(const Pen& pen) const {
  return !pen.bold && !pen.blink && !pen.reverse &&
         (capabilities_.erase_keeps_background || pen == Pen{});
}

// Reaches a cell on the cursor's row by writing again the unchanged cells
// before it, where that is shorter than a move and needs no other colours.
bool FrameEncoder::RewriteGap(std::string& out, int row, int column, int left,
                              std::span<const std::uint16_t> shown_row,
                              std::span<const std::uint16_t> cells_row) {
  if (cursor_.row != row || cursor_.wrapped || !pen_known_) return false;
  if (cursor_.column >= column || cursor_.column < left) return false;
  const auto first = static_cast<std::size_t>(cursor_.column - left);
  const auto end = static_cast<std::size_t>(column - left);
  std::size_t length = 0;
  for (std::size_t index = first; index < end; ++index) {
    const std::uint16_t cell = ShownForm(cells_row[index]);
    if (shown_row[index] != cell || pens_[cell >> 8] != pen_) return false;
    length += GlyphLength(cell);
  }
  if (length > moves_.ShortestAcross() &&
      length > moves_.Cheapest(KnownPlace(), {.row = row, .column = column}).length) {
    return false;
  }
  for (std::size_t index = first; index < end; ++index) Write(out, cells_row[index]);
  return true;
}

// The bottom-right cell of a terminal that moves on to a new line as soon as
// its last column is written, which scrolls the screen there: written with
// the wrap turned off, or one column early and pushed into place by
// inserting the cell before it; not at all where the terminal can do neither.
void FrameEncoder::DrawLastCell(std::string& out, std::uint16_t cell, std::uint16_t before) {
  const TerminalCapabilities& c = capabilities_;
  const int row = rows_ - 1;
  const int column = columns_ - 1;
  if (!c.wrap_off.empty() && !c.wrap_on.empty()) {
    MoveToWrite(out, row, column);
    out += c.wrap_off;
    Write(out, cell);
    out += c.wrap_on;
    cursor_ = {};
    return;
  }
  const bool insert_mode = !c.insert_on.empty() && !c.insert_off.empty();
  if (column < 1 || (!insert_mode && c.insert_one.empty() && !insert_blanks_.present())) return;
  MoveToWrite(out, row, column - 1);
  Write(out, cell);
  MoveTo(out, row, column - 1);
  if (insert_mode) {
    out += c.insert_on;
    Write(out, before);
    out += c.insert_off;
    return;
  }
  if (c.insert_one.empty()) {
    insert_blanks_.Append(out, 1);
  } else {
    out += c.insert_one;
  }
  Write(out, before);
}

void FrameEncoder::MoveTo(std::string& out, int row, int column) {
  if (cursor_.row == row && cursor_.column == column && !cursor_.wrapped) return;
  if (!capabilities_.moves_keep_attributes && (!pen_known_ || pen_ != Pen{})) UsePen(out, Pen{});
  const CursorPlace to{.row = row, .column = column};
  moves_.Append(out, moves_.Cheapest(KnownPlace(), to), to);
  cursor_ = {.row = row, .column = column};
}

// Where the cursor is, for relative moves; none after a wrap, whose place
// terminals disagree on.
std::optional<CursorPlace> FrameEncoder::KnownPlace() const {
  if (cursor_.row < 0 || cursor_.wrapped) return std::nullopt;
  return CursorPlace{.row = cursor_.row, .column = cursor_.column};
}

void FrameEncoder::MoveToWrite(std::string& out, int row, int column) {
  if (cursor_.row == row && cursor_.column == column) return;  // also right after a wrap
  MoveTo(out, row, column);
}

void FrameEncoder::UsePen(std::string& out, const Pen& pen) {
  if (pen_known_ && pen_ == pen) return;
  const bool reset = !pen_known_ || (pen_.bold && !pen.bold) || (pen_.blink && !pen.blink) ||
                     (pen_.reverse && !pen.reverse) ||
                     (pen.foreground < 0 && pen_.foreground >= 0) ||
                     (pen.background < 0 && pen_.background >= 0);
  const Pen from = reset ? Pen{} : pen_;
  std::vector<const CapabilityPart*>& parts = pen_parts_;
  parts.clear();
  const auto add = [&parts](const CapabilityParts& added) {
    for (const CapabilityPart& part : added) parts.push_back(&part);
  };
  if (reset) add(reset_);
  if (pen.bold && !from.bold) add(bold_);
  if (pen.blink && !from.blink) add(blink_);
  if (pen.reverse && !from.reverse) add(reverse_);
  if (pen.foreground >= 0 && pen.foreground != from.foreground) {
    add(ColourParts(foreground_, capabilities_.foreground, pen.foreground));
  }
  if (pen.background >= 0 && pen.background != from.background) {
    add(ColourParts(background_, capabilities_.background, pen.background));
  }
  AppendParts(out, parts);
  pen_ = pen;
  pen_known_ = true;
}

const CapabilityParts& FrameEncoder::ColourParts(
    std::array<std::optional<CapabilityParts>, 16>& parts, const std::string& capability,
    short colour) {
  std::optional<CapabilityParts>& made = parts[static_cast<std::size_t>(colour)];
  if (!made) {
    made = SplitSgr(
        ExpandCapability(capability, InColourOrder(colour, capabilities_.pc_colour_order)));
  }
  return *made;
}

void FrameEncoder::Write(std::string& out, std::uint16_t cell) {
  const std::uint16_t shown = ShownForm(cell);
  UsePen(out, pens_[shown >> 8]);
  AppendGlyph(out, shown);
  Advance(1);
}

void FrameEncoder::UseFont(const FontTable& font) {
  if (font.characters == font_.characters && font.wide == font_.wide) return;
  font_ = font;
  encoded_.reset();
}

// A code's glyph as the terminal takes it, by the run's font: UTF-8, or a
// byte in the terminal's character set or its line-drawing set. The right
// half of a wide character is nothing (the character before it covers its
// cell); where the terminal is not UTF-8 a wide character is "??", as wide as
// it. Worked out once per code and font, as a frame writes most codes often.
const TerminalGlyph& FrameEncoder::GlyphOf(std::uint8_t code) {
  TerminalGlyph& glyph = glyphs_of_codes_[code];
  if (encoded_[code]) return glyph;
  encoded_.set(code);
  const char32_t character = font_.characters[code];
  glyph = {};
  if (character == kRightHalf) return glyph;
  if (glyphs_.mode() == GlyphMode::kUtf8) {
    std::string bytes;
    AppendUtf8(bytes, character);
    std::copy(bytes.begin(), bytes.end(), glyph.bytes.begin());
    glyph.length = static_cast<std::uint8_t>(bytes.size());
  } else if (font_.wide[code]) {
    glyph = {.bytes = {'?', '?'}, .length = 2};
  } else {
    glyph = glyphs_.Encode(character);
  }
  return glyph;
}

// A cell's glyph, with the line-drawing set switched on or off for it.
void FrameEncoder::AppendGlyph(std::string& out, std::uint16_t cell) {
  const auto code = static_cast<std::uint8_t>(cell);
  const TerminalGlyph& glyph = GlyphOf(code);
  if (glyph.length == 0) return;
  const bool switches = glyphs_.mode() == GlyphMode::kLineDrawing ||
                        (glyphs_.mode() != GlyphMode::kUtf8 && font_.wide[code]);
  if (switches) SwitchLineDrawing(out, glyph.line_drawing);
  out.append(glyph.bytes.data(), glyph.length);
}

std::size_t FrameEncoder::GlyphLength(std::uint16_t cell) {
  return GlyphOf(static_cast<std::uint8_t>(cell)).length;
}

void FrameEncoder::SwitchLineDrawing(std::string& out, bool on) {
  const int wanted = on ? 1 : 0;
  if (line_drawing_ == wanted) return;
  out += on ? capabilities_.enter_line_drawing : capabilities_.leave_line_drawing;
  line_drawing_ = wanted;
}

// Where the cursor goes after cells were written on its row: on by as many
// columns; past the last column nowhere else where the terminal does not
// wrap, else to the next line's start, but only for text (a delayed wrap
// leaves the cursor in the last column until the next character comes).
void FrameEncoder::Advance(int cells) {
  if (cursor_.row < 0) return;
  if (cursor_.column + cells < columns_) {
    cursor_ = {.row = cursor_.row, .column = cursor_.column + cells};
  } else if (capabilities_.wraps) {
    cursor_ = cursor_.row + 1 < rows_ ? Cursor{.row = cursor_.row + 1, .wrapped = true} : Cursor{};
  } else {
    cursor_ = {.row = cursor_.row, .column = columns_ - 1};
  }
}

}  // namespace taviron
