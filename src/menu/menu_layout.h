// The working state of one menu run and the two steps that turn the working
// copy of a menu into display lines and a screen rectangle: ClassifyTopics
// (picks, spacers, dropped blanks) and LayoutMenu (prefixes, compaction,
// widths, columns and placement on the 80 x 25 logical screen).
#pragma once

#include <array>
#include <cstdint>

#include "menu/menu_definition.h"

namespace taviron {

enum LineKindValue : std::uint8_t { kPickLine = 0, kSpacerLine = 1, kDroppedLine = 2 };

// Line n (1-based) is Menu.Topics[n - 1], LineKind[n - 1] and TopicNumber[n - 1].
struct MenuRun {
  MenuDefinition Menu;  // the working copy; the host's record is never touched
  std::uint8_t PickCount = 0;
  std::uint8_t LineCount = 0;
  std::array<std::uint8_t, kMaxTopics> LineKind{};
  std::array<std::uint8_t, kMaxTopics> TopicNumber{};
  std::uint8_t PickWidth = 0;
  std::int16_t HeadingRows = 0;
  std::int16_t RightCol = 0;
  std::int16_t BottomRow = 0;
  std::int16_t Choice = 0;  // the highlighted display line while the menu runs
};

// Sets PickCount, LineCount (the last non-blank topic) and the kind of every
// topic; with no non-blank topic the program ends through MenuError(2).
void ClassifyTopics(MenuRun& run);

// Settles the prefix mode and prefixes, drops the dropped blanks, makes every
// line PickWidth characters, fits the picks per row to the width and places
// the area. Everything drawn stays on columns 1..80 and rows 1..25:
// - a Margin so wide that no column would be left for the picks is lowered to
//   the widest that leaves one, and a width cut that would leave a negative
//   PickWidth lowers PicksPerLine instead;
// - a centred area never starts left of column 1; a 79-column area (the widest
//   there is) therefore stands on columns 2..80, its shadow in column 1.
void LayoutMenu(MenuRun& run);

// The prefix that marks topic n in the prefix mode ("F1  ", "F10 ", "3 ", "C ").
ScreenText TopicPrefix(int prefix_mode, int n);

enum MenuErrorCode : std::uint8_t { kNoMenuTopics = 2 };

// Shows the program error line on logical row 12 over whatever the screen
// shows, waits until a key is waiting (it stays unread) and ends the program
// with exit code 0.
[[noreturn]] void MenuError(MenuErrorCode code);

}  // namespace taviron
