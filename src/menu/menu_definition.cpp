/*
 * Starts a menu definition from the engine's per-run defaults: hides the cursor, notes whether the
 * menu pops up, copies the layout settings and clears every topic.
 */
#include "menu/menu_definition.h"

#include "common/run_part.h"
#include "console/display.h"

namespace taviron {

MenuEngineState& MenuEngine() { return RunPart<MenuEngineState>::Current(); }

void InitMenu(MenuDefinition& menu, bool pop_up) {
  SwitchCursor(false);
  MenuEngine().PopUp = pop_up;
  const MenuDefaultSettings& defaults = MenuEngine().MenuDefaults;
  menu.PrefixMode = defaults.PrefixMode;
  menu.AllowEsc = defaults.AllowEsc;
  menu.BoxStyle = defaults.BoxStyle;
  menu.Heading1 = defaults.Heading1;
  menu.Heading2 = defaults.Heading2;
  menu.Margin = defaults.Margin;
  menu.PicksPerLine = defaults.PicksPerLine;
  menu.LeftCol = defaults.LeftCol;
  menu.TopRow = defaults.TopRow;
  menu.Topics.fill(ScreenText{});
  // The console's colour flag picks the colour set or the monochrome set.
  const MenuColourSet& colours =
      ConsoleServices().ColourDisplay ? defaults.ColourSet : defaults.MonoSet;
  menu.HighlightFg = colours.HighlightFg;
  menu.HighlightBg = colours.HighlightBg;
  menu.NormalFg = colours.NormalFg;
  menu.NormalBg = colours.NormalBg;
  menu.FrameFg = colours.FrameFg;
}

}  // namespace taviron
