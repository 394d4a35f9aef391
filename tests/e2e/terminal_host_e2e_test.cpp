// The terminal host on a real pseudo-terminal, through a small probe program
// (terminal_probe.cpp) that shows glyphs and colours and echoes key codes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/terminal/terminal_view.h"
#include "pc/cp437.h"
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

// A key's bytes split by a slow link: 100 ms between ESC and the rest is Esc
// and two characters after the usual 25 ms, one Up key with ESCDELAY longer.
TEST(TerminalHostEndToEnd, EscDelaySetsHowLongAKeysBytesMayBeSplit) {
  const struct {
    const char* setting;
    const char* codes;
  } kCases[] = {{"ESCDELAY", "1b 5b 41 "}, {"ESCDELAY=1000", "00 48 "}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.setting);
    PtyTerminal terminal;
    StartProbe(terminal, ProbeOptions({c.setting}));
    Type(terminal, "\x1b");
    Pump(terminal, 100);
    Type(terminal, "[A");
    EXPECT_TRUE(KeysShow(terminal, c.codes)) << RowText(terminal, kKeysRow);
  }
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

// A terminal type whose restore strings are longer than any fixed buffer:
// its rmcup leaves the alternate screen after 300 bytes of attribute resets.
// Returns the TERMINFO folder to run with and TERM=long-restore.
std::string LongRestoreTerminfo() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("taviron-terminfo-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string resets;
  for (int i = 0; i < 100; ++i) resets += "\\E[m";
  std::ofstream(folder / "long-restore.src")
      << "long-restore|restore strings of more than 256 bytes,\n\trmcup=" << resets
      << "\\E[?1049l, use=xterm-256color,\n";
  const std::string compile =
      "tic -x -o " + folder.string() + " " + (folder / "long-restore.src").string();
  EXPECT_EQ(std::system(compile.c_str()), 0);
  return folder.string();
}

// Every way the program can end puts the terminal back: keys, the signals it
// acts on, every other signal whose default action ends a process (the
// real-time ones too), and a crash on a terminal whose restore text is long.
TEST(TerminalHostEndToEnd, EveryEndRestoresTheTerminal) {
  const std::string terminfo = LongRestoreTerminfo();
  const std::vector<std::string> long_restore = {"TERMINFO=" + terminfo, "TERM=long-restore"};
  const struct {
    const char* name;
    std::string keys;
    int signal_number;
    int exit_code;
    std::vector<std::string> environment;
  } kCases[] = {
      {"ordinary end", "Q", 0, 42, {}},
      {"Ctrl-C", "\x03", 0, 255, {}},
      {"SIGINT", "", SIGINT, 255, {}},
      {"SIGTERM", "", SIGTERM, 128 + SIGTERM, {}},
      {"SIGHUP", "", SIGHUP, 128 + SIGHUP, {}},
      {"SIGQUIT", "", SIGQUIT, 128 + SIGQUIT, {}},
      {"SIGTERM in a timed wait", "W", SIGTERM, 128 + SIGTERM, {}},
      {"SIGTRAP", "", SIGTRAP, 128 + SIGTRAP, {}},
      {"SIGSTKFLT", "", SIGSTKFLT, 128 + SIGSTKFLT, {}},
      {"SIGIO", "", SIGIO, 128 + SIGIO, {}},
      {"SIGPWR", "", SIGPWR, 128 + SIGPWR, {}},
      {"SIGSYS", "", SIGSYS, 128 + SIGSYS, {}},
      {"first real-time signal", "", SIGRTMIN, 128 + SIGRTMIN, {}},
      {"second real-time signal", "", SIGRTMIN + 1, 128 + SIGRTMIN + 1, {}},
      {"real-time signal 50", "", 50, 128 + 50, {}},
      {"last real-time signal", "", SIGRTMAX, 128 + SIGRTMAX, {}},
      {"SIGSEGV, restore text over 256 bytes", "", SIGSEGV, 128 + SIGSEGV, long_restore},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    PtyTerminal terminal;
    StartProbe(terminal, ProbeOptions(c.environment));
    Type(terminal, c.keys);
    if (!c.keys.empty()) Pump(terminal, 50);
    if (c.signal_number != 0) kill(terminal.child, c.signal_number);
    EXPECT_EQ(WaitForExit(terminal, 2000), c.exit_code);
    ExpectTerminalRestored(terminal, FreshTerminalModes());
  }
  std::filesystem::remove_all(terminfo);
}

// A terminal that stops reading (a stalled link) fills its buffer and then
// takes no more output: the signals that end the program still end it within
// a second, with the terminal's modes put back. The test reads nothing
// meanwhile; resizes make the probe redraw its whole screen each time.
TEST(TerminalHostEndToEnd, SignalsEndARunWhoseTerminalStoppedReading) {
  const struct {
    int signal_number;
    int exit_code;
  } kCases[] = {{SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}, {SIGINT, 255}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(strsignal(c.signal_number));
    PtyTerminal terminal;
    StartProbe(terminal);
    for (int resize = 0; resize < 60; ++resize) {
      ResizeTerminal(terminal, 25 + resize % 2, 80);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int queued = 0;
    ioctl(terminal.master, FIONREAD, &queued);
    EXPECT_GT(queued, 0) << "the probe's output waits for the test";
    kill(terminal.child, c.signal_number);
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(terminal.child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(ended, terminal.child) << "still running after a second";
    terminal.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    EXPECT_EQ(*terminal.exit_code, c.exit_code);
    termios after{};
    ASSERT_EQ(tcgetattr(terminal.master, &after), 0);
    EXPECT_EQ(after.c_lflag, FreshTerminalModes().c_lflag);
  }
}

}  // namespace
}  // namespace taviron
