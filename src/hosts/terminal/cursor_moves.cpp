/*
 * Works out the byte length of each way to move the cursor and formats only the winner. The
 * constructor copies the numeric capabilities and finds shortest_across_, the smallest of the
 * lengths of cup, hpa, cuf and one right step. Cheapest compares an absolute move, home, and each
 * pairing of a vertical part (steps or count), an optional carriage return and the horizontal part
 * that ChooseAcross picks. Append then writes the chosen move for the same target. A way the
 * terminal lacks has length kNone, the largest size_t, so it never wins a comparison.
 */
#include "hosts/terminal/cursor_moves.h"

#include <algorithm>
#include <cstdlib>

namespace taviron {
namespace {

// Beyond 8 repeats, single steps are not considered at all, even where they would be short.
constexpr int kMostSteps = 8;  // single-step moves are tried up to this many
constexpr std::size_t kNone = std::string::npos;

// An absent step or too many of them gives kNone; otherwise the length is the step repeated, so a
// 3-byte step taken 5 times is 15 bytes.
std::size_t StepsLength(const std::string& step, int count) {
  return step.empty() || count > kMostSteps ? kNone : step.size() * static_cast<std::size_t>(count);
}

std::size_t CountLength(const NumericCapability& capability, int count) {
  return capability.present() ? capability.Length(count) : kNone;
}

void AppendSteps(std::string& out, const std::string& step, int count) {
  for (int i = 0; i < count; ++i) out += step;
}

}  // namespace

CursorMoves::CursorMoves(const TerminalCapabilities& capabilities)
    : capabilities_(capabilities),
      move_(capabilities.move),
      move_to_column_(capabilities.move_to_column),
      move_left_(capabilities.move_left),
      move_right_(capabilities.move_right),
      move_down_(capabilities.move_down),
      move_up_(capabilities.move_up),
      shortest_across_(move_.ShortestLength()) {
  // A lone right step is the shortest steps move, since at least one column is crossed.
  if (!capabilities.right.empty()) {
    shortest_across_ = std::min(shortest_across_, capabilities.right.size());
  }
  for (const NumericCapability* across : {&move_to_column_, &move_right_}) {
    if (across->present()) shortest_across_ = std::min(shortest_across_, across->ShortestLength());
  }
}

CursorMove CursorMoves::Cheapest(std::optional<CursorPlace> from, CursorPlace to) const {
  CursorMove best{.length = move_.Length(to.row, to.column)};
  const std::string& home = capabilities_.home;
  // Home wins only for the top-left cell, and only when it is strictly shorter than cup there.
  if (to.row == 0 && to.column == 0 && !home.empty() && home.size() < best.length) {
    best = {.kind = CursorMove::Kind::kHome, .length = home.size()};
  }
  // Without a known starting place, relative moves can't be measured.
  if (!from) return best;
  const int rows = to.row - from->row;
  for (const CursorMove::By vertical : {CursorMove::By::kSteps, CursorMove::By::kCount}) {
    // With no rows to cross, the vertical part is kNone, costs 0 and is tried once, because the
    // break below ends the loop.
    const CursorMove::By by = rows == 0 ? CursorMove::By::kNone : vertical;
    const std::size_t vertical_length = VerticalLength(by, rows);
    for (const bool line_start : {false, true}) {
      // A vertical way the terminal lacks rules out both candidates; cr is tried only where the
      // terminal has it.
      if (vertical_length == kNone || (line_start && capabilities_.line_start.empty())) continue;
      CursorMove candidate{
          .kind = CursorMove::Kind::kRelative,
          .vertical = by,
          .rows = rows,
          .line_start = line_start,
          .length = vertical_length + (line_start ? capabilities_.line_start.size() : 0)};
      // After cr the cursor stands in column 0, so the horizontal part is measured from there:
      // going from column 30 to column 2, cr plus two right steps can win where 28 single left
      // steps are refused.
      ChooseAcross(candidate, line_start ? 0 : from->column, to.column);
      if (candidate.length < best.length) best = candidate;
    }
    if (rows == 0) break;  // no second way of not moving vertically
  }
  return best;
}

std::size_t CursorMoves::VerticalLength(CursorMove::By by, int rows) const {
  const int count = std::abs(rows);
  switch (by) {
    case CursorMove::By::kSteps:
      return StepsLength(rows > 0 ? capabilities_.down : capabilities_.up, count);
    case CursorMove::By::kCount:
      return CountLength(rows > 0 ? move_down_ : move_up_, count);
    default:
      // A move with no vertical part adds no bytes.
      return 0;
  }
}

// The shortest way across, added to the move; kNone when there is none.
void CursorMoves::ChooseAcross(CursorMove& move, int from_column, int to_column) const {
  const int columns = to_column - from_column;
  const int count = std::abs(columns);
  CursorMove::By best = columns == 0 ? CursorMove::By::kNone : CursorMove::By::kColumn;
  // hpa goes to an absolute column, so its length depends on to_column, not on the distance
  // crossed.
  std::size_t best_length = columns == 0 ? 0 : CountLength(move_to_column_, to_column);
  const std::size_t steps =
      StepsLength(columns < 0 ? capabilities_.left : capabilities_.right, count);
  const std::size_t counted = CountLength(columns < 0 ? move_left_ : move_right_, count);
  // Only a strictly shorter way replaces the one before, so on a tie hpa beats steps and steps
  // beat a counted move.
  if (columns != 0 && steps < best_length) {
    best = CursorMove::By::kSteps;
    best_length = steps;
  }
  if (columns != 0 && counted < best_length) {
    best = CursorMove::By::kCount;
    best_length = counted;
  }
  move.across = best;
  move.columns = columns;
  // If no horizontal way exists, the whole candidate becomes kNone.
  move.length = best_length == kNone ? kNone : move.length + best_length;
}

void CursorMoves::Append(std::string& out, const CursorMove& move, CursorPlace to) const {
  // Append must be given the same target as Cheapest, since absolute moves and hpa are formatted
  // from `to`, not from the move.
  if (move.kind == CursorMove::Kind::kAbsolute) return move_.Append(out, to.row, to.column);
  if (move.kind == CursorMove::Kind::kHome) {
    out += capabilities_.home;
    return;
  }
  const int rows = std::abs(move.rows);
  if (move.vertical == CursorMove::By::kSteps) {
    AppendSteps(out, move.rows > 0 ? capabilities_.down : capabilities_.up, rows);
  } else if (move.vertical == CursorMove::By::kCount) {
    (move.rows > 0 ? move_down_ : move_up_).Append(out, rows);
  }
  // cr comes after the vertical part, matching how ChooseAcross measured the horizontal part from
  // column 0.
  if (move.line_start) out += capabilities_.line_start;
  const int columns = std::abs(move.columns);
  if (move.across == CursorMove::By::kSteps) {
    AppendSteps(out, move.columns < 0 ? capabilities_.left : capabilities_.right, columns);
  } else if (move.across == CursorMove::By::kCount) {
    (move.columns < 0 ? move_left_ : move_right_).Append(out, columns);
  } else if (move.across == CursorMove::By::kColumn) {
    move_to_column_.Append(out, to.column);
  }
}

}  // namespace taviron
