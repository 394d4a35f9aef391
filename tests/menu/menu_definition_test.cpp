/*
 * Checks that InitMenu fills a MenuDefinition from the machine's display and from the engine's
 * MenuDefaults, empties every topic, and sets the engine's PopUp flag from its second argument.
 * With true it also hides a cursor that was visible. Changes to MenuDefaults reach every record
 * filled after them.
 */
#include "menu/menu_definition.h"

#include <gtest/gtest.h>

#include "menu_test_support.h"
#include "screen/video.h"

namespace taviron {
namespace {

using MenuDefinitionTest = MenuTest;

TEST_F(MenuDefinitionTest, InitMenuTakesTheColourSetOfTheDisplay) {
  struct Case {
    MachineConfig config;
    std::uint8_t highlight_fg, highlight_bg, normal_fg, normal_bg, frame_fg;
  };
  // Only the colour display in mode 3 gets its own set. The monochrome adapter in mode 7 and the
  // colour adapter in mode 2 end with the same set, so mode 2 is checked to fall with mode 7.
  const Case cases[] = {
      {{.video_mode = 3}, 15, 0, 3, 1, 2},
      {{.adapter = Adapter::kMda, .video_mode = 7}, 15, 0, 0, 7, 0},
      {{.video_mode = 2}, 15, 0, 0, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.config.video_mode));
    // Start restarts the machine with this case's configuration, so no case sees the display of
    // the one before.
    Start(c.config);
    MenuDefinition menu;
    InitMenu(menu, false);
    EXPECT_EQ(menu.HighlightFg, c.highlight_fg);
    EXPECT_EQ(menu.HighlightBg, c.highlight_bg);
    EXPECT_EQ(menu.NormalFg, c.normal_fg);
    EXPECT_EQ(menu.NormalBg, c.normal_bg);
    EXPECT_EQ(menu.FrameFg, c.frame_fg);
  }
}

TEST_F(MenuDefinitionTest, InitMenuCopiesTheDefaultsAndEmptiesEveryTopic) {
  MenuDefinition menu;
  menu.Topics.fill(ScreenText("stored before"));
  menu.Heading2 = "old";
  // MenuDefaults is changed before the call, so the heading can only come from the copy InitMenu
  // takes.
  MenuEngine().MenuDefaults.Heading1 = "From the menu file";
  // The cursor is made visible first, so the checks below show that InitMenu hid it.
  ShowCursor();
  InitMenu(menu, true);

  EXPECT_EQ(menu.Heading1, "From the menu file");
  EXPECT_EQ(menu.Heading2.Str(), " Use \x19 \x18 to select, then press Enter ");
  EXPECT_EQ(menu.Heading2.size(), 37u);
  for (const ScreenText& topic : menu.Topics) EXPECT_TRUE(topic.empty());
  EXPECT_EQ(menu.PicksPerLine, 1);
  EXPECT_EQ(menu.PrefixMode, 3);
  EXPECT_EQ(menu.LeftCol, 0);
  EXPECT_EQ(menu.TopRow, 0);
  EXPECT_EQ(menu.BoxStyle, 6);
  EXPECT_EQ(menu.Margin, 3);
  EXPECT_EQ(menu.AllowEsc, 1);
  EXPECT_TRUE(MenuEngine().PopUp);
  EXPECT_EQ(ReadCursor().top, 14);  // hidden
  EXPECT_FALSE(ConsoleServices().CursorVisible);

  // Every record filled afterwards finds the changed defaults.
  MenuEngine().MenuDefaults.BoxStyle = 2;
  MenuDefinition second;
  InitMenu(second, false);
  EXPECT_EQ(second.Heading1, "From the menu file");
  EXPECT_EQ(second.BoxStyle, 2);
  // The false argument clears the PopUp flag that the first call set.
  EXPECT_FALSE(MenuEngine().PopUp);
}

}  // namespace
}  // namespace taviron
