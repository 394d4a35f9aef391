// The working state of one menu run and the two steps that turn the working
// copy of a menu into display lines and a screen rectangle: ClassifyTopics
// (picks, spacers, dropped blanks) and LayoutMenu (prefixes, compaction,
// widths, columns and placement on the 80 x 25 logical screen).
#pragma once

#include <array>
#include <cstdint>

#include "menu/menu_definition.h"
#include "menu/menu_styles.h"

namespace taviron {

// The logical screen the layout places a menu on; drawing adds the
// screen-row offset that centres it on 43 or 50 rows.
constexpr int kLogicalColumns = 80;
constexpr int kLogicalRows = 25;

enum LineKindValue : std::uint8_t { kPickLine = 0, kSpacerLine = 1, kDroppedLine = 2 };

// Line n (1-based) is Menu.Topics[n - 1], LineKind[n - 1] and TopicNumber[n - 1].
// Layout settles PicksPerLine and Margin in the working copy to the values in
// force; every other setting stays as the caller gave it, and what the layout
// decides besides is kept apart below.
struct MenuRun {
  MenuDefinition Menu;  // the working copy; the caller's record is never touched
  std::uint8_t PickCount = 0;
  std::uint8_t LastTopic = 0;  // the last non-blank topic: topics 1..LastTopic are classified
  std::uint8_t LineCount = 0;  // the display lines shown, after compaction and the cut to 25 rows
  std::array<std::uint8_t, kMaxTopics> LineKind{};
  std::array<std::uint8_t, kMaxTopics> TopicNumber{};
  PrefixKind Prefixes = kNoPrefix;  // what marks the picks: PrefixMode fitted to LastTopic
  std::uint8_t PickWidth = 0;
  std::int16_t HeadingRows = 0;
  // The area on the logical screen: columns AreaLeftCol..RightCol, rows
  // AreaTopRow..BottomRow (the shadow lies outside it).
  std::int16_t AreaLeftCol = 0;
  std::int16_t AreaTopRow = 0;
  std::int16_t RightCol = 0;
  std::int16_t BottomRow = 0;
  std::int16_t Choice = 0;         // the topic to highlight first, then the chosen topic
  std::int16_t HighlightLine = 0;  // the highlighted display line while the menu runs
};

// Sets PickCount, LastTopic and the kind of every topic; with no non-blank
// topic the program ends through MenuError(2).
void ClassifyTopics(MenuRun& run);

// Settles the prefixes and adds them, drops the dropped blanks, makes every
// line PickWidth characters, fits the picks per row to the width, places the
// area and sets LineCount to the lines it holds. Everything drawn stays on
// columns 1..80 and rows 1..25:
// - a Margin so wide that no column would be left for the picks is lowered to
//   the widest that leaves one, and a width cut that would leave a negative
//   PickWidth lowers PicksPerLine instead;
// - a centred area never starts left of column 1; a 79-column area (the widest
//   there is) therefore stands on columns 2..80, its shadow in column 1.
void LayoutMenu(MenuRun& run);

enum MenuErrorCode : std::uint8_t { kNoMenuTopics = 2 };

// Shows the program error line on logical row 12 over whatever the screen
// shows, waits until a key is waiting (it stays unread), or CountdownSeconds
// at most, and ends the program with exit code 0.
[[noreturn]] void MenuError(MenuErrorCode code);

}  // namespace taviron
