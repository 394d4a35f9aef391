#include "menu/menu_definition.h"

#include "console/display.h"

namespace taviron {
namespace {

MenuEngineState engine;

}  // namespace

MenuEngineState& MenuEngine() { return engine; }

void StartMenuEngine() { engine = MenuEngineState{}; }

void InitMenu(MenuDefinition& menu, bool pop_up) {
  SwitchCursor(false);
  engine.PopUp = pop_up;
  const MenuDefaultSettings& defaults = engine.MenuDefaults;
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
  const MenuColourSet& colours =
      ConsoleServices().ColourDisplay ? defaults.ColourSet : defaults.MonoSet;
  menu.HighlightFg = colours.HighlightFg;
  menu.HighlightBg = colours.HighlightBg;
  menu.NormalFg = colours.NormalFg;
  menu.NormalBg = colours.NormalBg;
  menu.FrameFg = colours.FrameFg;
}

}  // namespace taviron
