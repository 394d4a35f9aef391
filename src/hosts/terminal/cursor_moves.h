// The shortest bytes that move a terminal's cursor to a cell: an absolute
// move (cup, or home), or from a known place the steps and counts the
// terminal offers: down or up (cud1 is a line feed on most terminals, which
// the writer's terminal modes let keep the column), perhaps back to the line
// start (cr), then across (hpa, cub or cuf with a count, single steps). The
// lengths are worked out first; only the shortest move is formatted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "hosts/terminal/numeric_capability.h"
#include "hosts/terminal/terminal_database.h"

namespace taviron {

struct CursorPlace {
  int row = 0;  // terminal cell, 0-based
  int column = 0;
};

struct CursorMove {
  enum class Kind : std::uint8_t { kAbsolute, kHome, kRelative };
  enum class By : std::uint8_t { kNone, kSteps, kCount, kColumn };
  Kind kind = Kind::kAbsolute;
  By vertical = By::kNone;  // kSteps or kCount
  int rows = 0;             // down (+) or up (-)
  bool line_start = false;  // to column 0 after the vertical part
  By across = By::kNone;    // kSteps, kCount or kColumn
  int columns = 0;          // right (+) or left (-)
  std::size_t length = 0;   // bytes
};

class CursorMoves {
 public:
  // `capabilities` must outlive the moves.
  explicit CursorMoves(const TerminalCapabilities& capabilities);

  // The shortest move to `to`; from an unknown place an absolute one.
  CursorMove Cheapest(std::optional<CursorPlace> from, CursorPlace to) const;
  void Append(std::string& out, const CursorMove& move, CursorPlace to) const;
  // No move to a later column of the cursor's row is shorter.
  std::size_t ShortestAcross() const { return shortest_across_; }

 private:
  std::size_t VerticalLength(CursorMove::By by, int rows) const;
  void ChooseAcross(CursorMove& move, int from_column, int to_column) const;

  const TerminalCapabilities& capabilities_;
  NumericCapability move_, move_to_column_, move_left_, move_right_, move_down_, move_up_;
  std::size_t shortest_across_;
};

}  // namespace taviron
