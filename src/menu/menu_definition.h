// The menu definition record, the engine-wide defaults that InitMenu copies
// into it, and the engine flags that outlive one run of the menu.
#pragma once

#include <array>
#include <cstdint>

#include "common/short_string.h"
#include "menu/menu_styles.h"

namespace taviron {

constexpr int kMaxTopics = 30;

// One menu: two headings, topics 1 to 30 (Topics[n - 1] holds topic n; an
// empty topic is a blank line) and the setting bytes, in this order.
struct MenuDefinition {
  ScreenText Heading1;
  ScreenText Heading2;
  std::array<ScreenText, kMaxTopics> Topics{};
  std::uint8_t PicksPerLine = 0;  // picks side by side on one row; below 1 counts as 1
  std::uint8_t PrefixMode = 0;    // a PrefixKind: 0 none, 1 digits, 2 letters, 3 function keys
  std::uint8_t LeftCol = 0;       // 1..80; 0 centres horizontally
  std::uint8_t TopRow = 0;        // 1..25 before the screen-row offset; 0 centres vertically
  std::uint8_t BoxStyle = 0;      // BoxKind: 0 none, 1-4 frame, 5 bar and rule, 6-9 frame + shadow
  std::uint8_t HighlightFg = 0;   // headings and the highlighted pick
  std::uint8_t HighlightBg = 0;   // the highlighted pick and its marker
  std::uint8_t NormalFg = 0;      // ordinary picks and the blank area
  std::uint8_t NormalBg = 0;      // the whole menu area
  std::uint8_t FrameFg = 0;       // frame, bar, rule and highlight marker
  std::uint8_t Margin = 0;        // blank columns between the area's edge and the picks
  std::uint8_t AllowEsc = 0;      // non-zero: Esc, Alt-X and the right button leave the menu

  friend bool operator==(const MenuDefinition&, const MenuDefinition&) = default;
};

// The five colours of a menu, one set for colour and one for monochrome.
struct MenuColourSet {
  std::uint8_t HighlightFg = 15;
  std::uint8_t HighlightBg = 0;
  std::uint8_t NormalFg = 0;
  std::uint8_t NormalBg = 0;
  std::uint8_t FrameFg = 0;
};

// What InitMenu copies into a record. The caller may change these before InitMenu.
struct MenuDefaultSettings {
  ScreenText Heading1;
  ScreenText Heading2 = " Use \x19 \x18 to select, then press Enter ";
  std::uint8_t PicksPerLine = 1;
  std::uint8_t PrefixMode = kFunctionKeyPrefix;
  std::uint8_t LeftCol = 0;
  std::uint8_t TopRow = 0;
  std::uint8_t BoxStyle = 6;
  std::uint8_t Margin = 3;
  std::uint8_t AllowEsc = 1;
  MenuColourSet ColourSet{15, 0, 3, 1, 2};
  MenuColourSet MonoSet{15, 0, 0, 7, 0};
};

// The menu engine's state across the menu runs of one program run.
struct MenuEngineState {
  MenuDefaultSettings MenuDefaults;
  bool PopUp = false;        // draw in a window of the window stack instead of over a backdrop
  bool MenuEscaped = false;  // the last run was left with Esc, Alt-X or the right button
  std::int8_t AutoSelectLimit = -1;  // at most this many picks: choose 1 without showing; per run
  bool SpacerBlanks = true;          // the first blank of a run of blanks shows as a spacer line
  // Seconds after which a menu chooses its highlighted line by itself, with a
  // countdown under it, and the menu's error line goes on; 0: never.
  int CountdownSeconds = 0;
};

MenuEngineState& MenuEngine();

// Hides the cursor, sets PopUp, copies the defaults into the record (the
// colour set chosen by the display policy) and empties all 30 topics.
void InitMenu(MenuDefinition& menu, bool pop_up);

}  // namespace taviron
