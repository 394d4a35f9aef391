// The terminal host on a real pseudo-terminal, through a small probe program
// (terminal_probe.cpp) that shows glyphs and colours and echoes key codes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "hosts/terminal/terminal_view.h"
#include "platform/cp437.h"
#include "probe_run.h"
#include "pty_terminal.h"
#include "terminal_restored.h"

namespace taviron {
namespace {

constexpr int kKeysRow = 11;  // the probe's rows, 0-based

bool KeysShow(PtyTerminal& terminal, const std::string& codes) {
  return PumpUntil(terminal,
                   [&] { return RowText(terminal, kKeysRow).find(codes) != std::string::npos; });
}

TEST(TerminalHostEndToEnd, EveryCodeShowsItsGlyphAndEveryAttributeItsColours) {
  PtyTerminal terminal;
  StartProbe(terminal);
  for (int code = 0; code < 256; ++code) {
    const VTermScreenCell cell = CellAt(terminal, code / 32, code % 32);
    EXPECT_EQ(cell.chars[0] == 0 ? U' ' : cell.chars[0],
              Cp437Glyph(static_cast<std::uint8_t>(code)))
        << "code " << code;
  }
  for (int attribute = 0; attribute < 128; ++attribute) {
    const VTermScreenCell cell = CellAt(terminal, 8 + attribute / 64, attribute % 64);
    const CellStyle style = StyleOf(static_cast<std::uint8_t>(attribute), ColourDepth::kSixteen);
    SCOPED_TRACE(testing::Message() << "attribute " << attribute);
    EXPECT_EQ(ForegroundIndex(cell), style.foreground);
    EXPECT_EQ(BackgroundIndex(cell), style.background);
    EXPECT_EQ(cell.chars[0], style.hidden ? U' ' : U'X');
  }
}

TEST(TerminalHostEndToEnd, EightColourTerminalShowsBrightAsBoldAndNoColorShowsNone) {
  const struct {
    const char* setting;
    int foreground_of_yellow_on_blue;
    bool bold;
    bool reverse_of_black_on_grey;
  } kCases[] = {{"TERM=xterm", 3, true, false}, {"NO_COLOR=1", -1, true, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.setting);
    PtyTerminal terminal;
    const PtyOptions options = ProbeOptions({c.setting});
    StartProbe(terminal, options);
    const VTermScreenCell yellow_on_blue = CellAt(terminal, 8, 0x1E);
    EXPECT_EQ(ForegroundIndex(yellow_on_blue), c.foreground_of_yellow_on_blue);
    EXPECT_EQ(yellow_on_blue.attrs.bold != 0, c.bold);
    EXPECT_EQ(CellAt(terminal, 9, 0x70 - 64).attrs.reverse != 0, c.reverse_of_black_on_grey);
  }
}

TEST(TerminalHostEndToEnd, KeysArriveAsThePcDeliversThemInTheOrderTyped) {
  PtyTerminal terminal;
  StartInPty(terminal, ProbeOptions());
  Type(terminal, "ab");  // typed before the program is ready
  ASSERT_TRUE(KeysShow(terminal, "61 62 ")) << RowText(terminal, kKeysRow);
  PressKey(terminal, VTERM_KEY_UP);
  PressKey(terminal, static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  PressKey(terminal, static_cast<VTermKey>(VTERM_KEY_FUNCTION(12)));
  PressKey(terminal, VTERM_KEY_HOME);
  Type(terminal, "\x1bx\xC3\xA9\r\n");  // e acute gives nothing, a line feed is Enter
  EXPECT_TRUE(KeysShow(terminal, "61 62 00 48 00 3b 00 86 00 47 00 2d 0d 0d "))
      << RowText(terminal, kKeysRow);
}

TEST(TerminalHostEndToEnd, LoneEscArrivesWithinAFewDozenMilliseconds) {
  PtyTerminal terminal;
  StartProbe(terminal);
  const auto start = std::chrono::steady_clock::now();
  Type(terminal, "\x1b");
  ASSERT_TRUE(KeysShow(terminal, "1b "));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(elapsed, std::chrono::milliseconds(200));
}

TEST(TerminalHostEndToEnd, MousePointsAtTheScreenCellShownAndButtonsAreSeen) {
  const struct {
    int rows, columns;    // the terminal's size
    int row, column;      // where the pointer goes, 0-based terminal cells
    const char* pc_cell;  // the PC screen cell shown there
  } kCases[] = {{25, 80, 7, 13, "13,7"}, {30, 100, 7, 13, "3,5"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    PtyTerminal terminal;
    PtyOptions options = ProbeOptions();
    options.rows = c.rows;
    options.columns = c.columns;
    StartProbe(terminal, options);
    ASSERT_TRUE(PumpUntil(terminal, [&] { return terminal.mouse_mode == VTERM_PROP_MOUSE_MOVE; }));
    MoveMouseTo(terminal, c.row, c.column);
    ASSERT_TRUE(WaitForText(terminal, std::string("mouse ") + c.pc_cell + " buttons 0"))
        << ScreenText(terminal);
    ClickMouse(terminal, 1);
    ClickMouse(terminal, 3);
    EXPECT_TRUE(WaitForText(terminal, std::string("mouse ") + c.pc_cell + " buttons 01020"))
        << ScreenText(terminal);
    ClickMouse(terminal, 5);  // the wheel moves the highlight
    EXPECT_TRUE(WaitForText(terminal, "keys 00 50 "));
  }
}

TEST(TerminalHostEndToEnd, NoMouseLeavesMouseReportingOff) {
  PtyTerminal terminal;
  const PtyOptions options = ProbeOptions({"TAVIRON_NOMOUSE="});
  StartProbe(terminal, options);
  Pump(terminal, 100);
  EXPECT_EQ(terminal.mouse_mode, 0);
}

// Wide characters need a UTF-8 character type even where the locale has none.
// A terminal that is UTF-8 under a locale that says otherwise.
TEST(TerminalHostEndToEnd, GlyphsShowUnderTheCLocaleWhereUtf8IsForced) {
  PtyTerminal terminal;
  StartProbe(terminal, ProbeOptions({"LANG", "LC_ALL=C", "TAVIRON_GLYPHS=utf8"}));
  for (const int code : {0x01, 0x1B, 0x7F, 0xB0, 0xC9, 0xE0, 0xFE}) {
    EXPECT_EQ(CellAt(terminal, code / 32, code % 32).chars[0],
              Cp437Glyph(static_cast<std::uint8_t>(code)))
        << "code " << code;
  }
}

// The Linux console has no alternate screen: the program clears what it drew.
TEST(TerminalHostEndToEnd, WithoutAnAlternateScreenNothingIsLeftOver) {
  PtyTerminal terminal;
  StartProbe(terminal, ProbeOptions({"TERM=linux"}));
  EXPECT_FALSE(terminal.alternate_screen);
  Type(terminal, "Q");
  EXPECT_EQ(WaitForExit(terminal), 42);
  EXPECT_EQ(ScreenText(terminal).find_first_not_of(" \n"), std::string::npos)
      << ScreenText(terminal);
}

TEST(TerminalHostEndToEnd, CursorFollowsTheProgramsShape) {
  PtyTerminal terminal;
  StartProbe(terminal);
  EXPECT_TRUE(terminal.cursor_visible);
  EXPECT_EQ(terminal.cursor_shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);  // scan lines 6 to 7
  EXPECT_EQ(CursorPosition(terminal).row, 14);
  EXPECT_EQ(CursorPosition(terminal).col, 0);
  Type(terminal, "N");  // scan lines 20h to 0: hidden
  EXPECT_TRUE(PumpUntil(terminal, [&] { return !terminal.cursor_visible; }));
  Type(terminal, "B");  // scan lines 0 to 7: a block
  EXPECT_TRUE(PumpUntil(terminal, [&] {
    return terminal.cursor_visible && terminal.cursor_shape == VTERM_PROP_CURSORSHAPE_BLOCK;
  }));
}

TEST(TerminalHostEndToEnd, EveryEndRestoresTheTerminal) {
  const struct {
    const char* name;
    std::string keys;
    int signal_number;
    int exit_code;
  } kCases[] = {
      {"ordinary end", "Q", 0, 42},
      {"Ctrl-C", "\x03", 0, 255},
      {"SIGINT", "", SIGINT, 255},
      {"SIGTERM", "", SIGTERM, 128 + SIGTERM},
      {"SIGHUP", "", SIGHUP, 128 + SIGHUP},
      {"SIGQUIT", "", SIGQUIT, 128 + SIGQUIT},
      {"SIGTERM in a timed wait", "W", SIGTERM, 128 + SIGTERM},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    PtyTerminal terminal;
    StartProbe(terminal);
    Type(terminal, c.keys);
    if (!c.keys.empty()) Pump(terminal, 50);
    if (c.signal_number != 0) kill(terminal.child, c.signal_number);
    EXPECT_EQ(WaitForExit(terminal, 2000), c.exit_code);
    ExpectTerminalRestored(terminal, FreshTerminalModes());
  }
}

}  // namespace
}  // namespace taviron
