/*
 * Tests the console display services on a freshly started machine. The startup video mode picks a
 * colour or monochrome policy, and the colour calls pass through that policy into the text
 * attribute. Also covered are the backdrop, the cursor, clearing, the row offset on tall screens,
 * the directory prefix from the program path, and the exit hook ConsoleStartup installs. Start
 * runs again for each case with its own MachineConfig.
 */
#include "console/display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../run_screen.h"
#include "console_fixture.h"
#include "pc/dos.h"

namespace taviron {
namespace {

using DisplayTest = ConsoleTest;

// Monochrome maps colour 0 to 0, 14 and 15 to 15 and the rest to 7; colour keeps all 16. At 43 or
// 50 rows the saved mode gains 256 (EGA mode 3 at 43 saves 259), and mode 13h saves 3. Mode 0 is
// colour at 50 rows (256) but not at 25.
TEST_F(DisplayTest, PolicyFollowsTheStartupMode) {
  struct Case {
    Adapter adapter;
    std::uint8_t mode, rows;
    std::uint16_t saved_mode;
    bool colour;
  };
  const std::vector<Case> cases = {
      {Adapter::kMda, 7, 25, 7, false},   {Adapter::kCga, 2, 25, 2, false},
      {Adapter::kCga, 0, 25, 0, false},   {Adapter::kVga, 2, 50, 258, false},
      {Adapter::kVga, 7, 50, 263, false}, {Adapter::kVga, 0, 50, 256, true},
      {Adapter::kCga, 1, 25, 1, true},    {Adapter::kCga, 3, 25, 3, true},
      {Adapter::kEga, 3, 43, 259, true},  {Adapter::kVga, 0x13, 25, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int{c.mode} << " rows " << int{c.rows});
    Start({.adapter = c.adapter, .video_mode = c.mode, .rows = c.rows});
    const ConsoleServicesState& s = ConsoleServices();
    EXPECT_EQ(s.SavedMode, c.saved_mode);
    EXPECT_EQ(s.ColourDisplay, c.colour);
    for (int n = 0; n < 16; ++n) {
      const int expected = c.colour ? n : (n == 0 ? 0 : (n >= 14 ? 15 : 7));
      EXPECT_EQ(s.DisplayColours[static_cast<std::size_t>(n)], expected) << "entry " << n;
    }
  }
}

// The mapped colour replaces the foreground, and background 1 stays. On colour, 12 gives 1Ch,
// while 20 gives 84h and -1 gives 8Fh, both blinking on black. On monochrome 0 keeps 10h, 14 and
// 15 give 1Fh, and the rest give 17h.
TEST_F(DisplayTest, SetTextColourThroughThePolicy) {
  struct Case {
    std::int16_t colour;
    std::uint8_t mono, colour_result;
  };
  // Starting from attribute 10h (blue background) shows that the background stays.
  const std::vector<Case> cases = {{0, 0x10, 0x10},  {1, 0x17, 0x11},  {12, 0x17, 0x1C},
                                   {13, 0x17, 0x1D}, {14, 0x1F, 0x1E}, {15, 0x1F, 0x1F},
                                   {20, 0x17, 0x84}, {-1, 0x17, 0x8F}};
  for (const bool colour : {false, true}) {
    Start(colour ? MachineConfig{} : kMonochrome);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "colour " << c.colour << (colour ? " on colour" : ""));
      // Reset for each case, so no result depends on the one before.
      TextConsole().attribute = 0x10;
      SetTextColour(c.colour);
      EXPECT_EQ(TextConsole().attribute, colour ? c.colour_result : c.mono);
    }
  }
}

// On monochrome every pair ends as 07h, 0Fh, 70h or 7Fh, and none keeps 8Ch's blink bit. On colour
// the background goes in the high nibble: 14 on 4 gives 4Eh.
TEST_F(DisplayTest, SetColoursThroughThePolicy) {
  struct Case {
    std::int16_t foreground, background;
    std::uint8_t mono;
  };
  const std::vector<Case> cases = {
      {14, 4, 0x7F}, {3, 1, 0x07}, {15, 7, 0x7F}, {0, 2, 0x70},  {12, 7, 0x70},
      {14, 0, 0x0F}, {7, 8, 0x07}, {9, -1, 0x07}, {15, 1, 0x0F},
  };
  Start(kMonochrome);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.foreground << " on " << c.background);
    TextConsole().attribute = 0x8C;
    SetColours(c.foreground, c.background);
    EXPECT_EQ(TextConsole().attribute, c.mono);
  }
  Start();
  SetColours(14, 4);
  EXPECT_EQ(TextConsole().attribute, 0x4E);
  SetColours(3, 1);
  EXPECT_EQ(TextConsole().attribute, 0x13);
}

// On monochrome, ForegroundFor(3, true, true) answers black and sets the intensity bit, and
// BackgroundFor answers 7. After ForegroundFor(3, false, false), background 1 answers 0 and the
// bit is gone. Colour passes 3 and 1 through.
TEST_F(DisplayTest, ForegroundAndBackgroundForDirectVideo) {
  Start(kMonochrome);
  EXPECT_EQ(ForegroundFor(3, true, true), 0);
  EXPECT_EQ(TextConsole().attribute & 0x08, 0x08);
  EXPECT_EQ(BackgroundFor(1), 7);
  EXPECT_EQ(BackgroundFor(5), 7);  // reverse holds until the next ForegroundFor
  EXPECT_EQ(ForegroundFor(3, false, false), 7);
  EXPECT_EQ(TextConsole().attribute & 0x08, 0);
  EXPECT_EQ(BackgroundFor(1), 0);

  Start();
  EXPECT_EQ(ForegroundFor(3, true, false), 3);
  EXPECT_EQ(BackgroundFor(1), 1);
}

// Every cell of every configured row is checked: 4000 cells at 50 rows.
TEST_F(DisplayTest, BackdropCoversEveryRow) {
  struct Case {
    MachineConfig config;
    std::uint8_t attribute;
  };
  for (const Case& c : {Case{{}, 0x16}, Case{{.rows = 50}, 0x16}, Case{kMonochrome, 0x07}}) {
    Start(c.config);
    DrawBackdrop();
    const int rows = c.config.rows;
    for (int row = 1; row <= rows; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(ScreenChar(column, row), kBackdropChar) << column << "," << row;
        ASSERT_EQ(ScreenAttribute(column, row), c.attribute) << column << "," << row;
      }
    }
  }
}

// SwitchCursor answers whether the cursor was shown before. Hiding sets shape 14..0, and showing
// sets 6..7 on colour or 12..13 on monochrome.
TEST_F(DisplayTest, SwitchCursorAnswersThePreviousStateAndSetsTheShape) {
  for (const bool mono : {false, true}) {
    Start(mono ? kMonochrome : MachineConfig{});
    EXPECT_TRUE(SwitchCursor(false));
    EXPECT_EQ(Pc().cursor_top, 14);
    EXPECT_EQ(Pc().cursor_bottom, 0);
    EXPECT_FALSE(SwitchCursor(false));
    EXPECT_FALSE(SwitchCursor(true));
    EXPECT_EQ(Pc().cursor_top, mono ? 12 : 6);
    EXPECT_EQ(Pc().cursor_bottom, mono ? 13 : 7);
    EXPECT_TRUE(SwitchCursor(true));
  }
}

// From 4Ah the clear leaves 0Ah, resets the margin and homes the cursor. ClearToStartupColours
// brings back the start attribute 1Eh after it was changed.
TEST_F(DisplayTest, ClearingResetsTheMarginAndPicksTheColours) {
  Start({.start_attribute = 0x1E});
  TextConsole().attribute = 0x4A;
  ConsoleServices().LeftMargin = 3;
  ClearTextScreen();
  EXPECT_EQ(ConsoleServices().LeftMargin, 0);
  EXPECT_EQ(ScreenAttribute(80, 25), 0x0A);  // black background, foreground kept
  EXPECT_EQ(ConsoleColumn(), 1);
  EXPECT_EQ(ConsoleRow(), 1);

  ConsoleServices().LeftMargin = 3;
  ConsoleGoTo(5, 5);
  ClearToStartupColours();
  EXPECT_EQ(ConsoleServices().LeftMargin, 0);
  EXPECT_EQ(TextConsole().attribute, 0x1E);
  EXPECT_EQ(ScreenAttribute(1, 1), 0x1E);
  EXPECT_EQ(ConsoleRow(), 1);
}

// (rows - 25) / 2: 43 rows give 9 and 50 give 12, which centres 25 rows on a tall screen.
TEST_F(DisplayTest, ScreenRowOffsetCentresA25RowLayout) {
  struct Case {
    Adapter adapter;
    std::uint8_t rows;
    std::int16_t offset;
  };
  for (const Case& c : {Case{Adapter::kVga, 25, 0}, Case{Adapter::kEga, 43, 9},
                        Case{Adapter::kVga, 50, 12}, Case{Adapter::kMda, 25, 0}}) {
    Start({.adapter = c.adapter,
           .video_mode = c.adapter == Adapter::kMda ? std::uint8_t{7} : std::uint8_t{3},
           .rows = c.rows});
    EXPECT_EQ(ConsoleServices().ScreenRowOffset, c.offset) << int{c.rows};
  }
}

// The prefix upper-cases only ASCII letters (81h stays), while the directory keeps its case. A
// 40-letter directory leaves the prefix "/OPT/" but keeps the whole directory. A NullDir variable
// with a value, in any case, empties both; an empty value or a longer name does not.
TEST_F(DisplayTest, DirectoryPrefixFromTheProgramPath) {
  const std::string long_directory = "/opt/" + std::string(40, 'a') + "/bin/";
  struct Case {
    std::string path;
    std::vector<std::string> environment;
    std::string prefix, directory;
  };
  const std::vector<Case> cases = {
      {"C:\\TOOLS\\TAVIRON.EXE", {}, "C:\\TOOLS\\", "C:\\TOOLS\\"},
      {"c:\\tools\\taviron.exe", {}, "C:\\TOOLS\\", "c:\\tools\\"},
      {"c:\\d\x81r\\taviron.exe", {}, "C:\\D\x81R\\", "c:\\d\x81r\\"},
      {"/usr/local/bin/taviron", {}, "/USR/LOCAL/BIN/", "/usr/local/bin/"},
      {"C:TAVIRON.EXE", {}, "C:", "C:"},
      // The prefix passes over a separator in the last four characters.
      {"C:\\TOOLS\\ABC", {}, "C:\\", "C:\\TOOLS\\"},
      {"/usr/bin/tv", {}, "/USR/", "/usr/bin/"},
      {"\\A.EXE", {}, "\\", "\\"},
      {"A.EXE", {}, "", ""},
      {"TAVIRON", {}, "", ""},
      {"", {}, "", ""},
      {long_directory + "taviron", {}, "/OPT/", long_directory},
      {"C:\\TOOLS\\TAVIRON.EXE", {"NullDir=X"}, "", ""},
      {"C:\\TOOLS\\TAVIRON.EXE", {"NULLDIR=off"}, "", ""},
      {"C:\\TOOLS\\TAVIRON.EXE", {"nulldir=1"}, "", ""},
      {"C:\\TOOLS\\TAVIRON.EXE", {"NullDir="}, "C:\\TOOLS\\", "C:\\TOOLS\\"},
      {"C:\\TOOLS\\TAVIRON.EXE", {"NullDirX=1"}, "C:\\TOOLS\\", "C:\\TOOLS\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.environment.empty() ? "" : " " + c.environment[0]));
    Start({.arguments = {c.path}, .environment = c.environment});
    EXPECT_EQ(ConsoleServices().DirectoryPrefix.Str(), c.prefix);
    EXPECT_EQ(ConsoleServices().ProgramDirectory, c.directory);
  }
}

// Hooks that record the order in which they ran.
std::string g_ran;
// The hook that was current before TestHook; TestHook puts it back when it runs.
ExitHook g_kept_by_test_hook = nullptr;
void TestHook() {
  g_ran += "test;";
  SetExitHook(g_kept_by_test_hook);
}
// The hook ConsoleStartup installed, called from RecordingConsoleHook so that its work still runs.
ExitHook g_console_hook_under_test = nullptr;
void RecordingConsoleHook() {
  g_ran += "console;";
  g_console_hook_under_test();
}

// A second ConsoleStartup keeps the saved attribute, the kept hook and the prefix even though the
// attribute changed between the calls. ConsoleExitHook stays current, and on exit the chain ends
// at the null hook.
TEST_F(DisplayTest, SecondStartupChangesNothingAndAddsNoHook) {
  BeginNewRun(run_);
  StartPc(host_, {.start_attribute = 0x1E, .arguments = {"C:\\TOOLS\\TAVIRON.EXE"}});
  InputStartup();
  VideoStartup();
  g_ran.clear();
  // Taken before TestHook goes in, so the chain can end where the run began.
  g_kept_by_test_hook = CurrentExitHook();
  SetExitHook(TestHook);
  ConsoleStartup();
  EXPECT_EQ(CurrentExitHook(), &ConsoleExitHook);
  const ConsoleServicesState before = ConsoleServices();

  TextConsole().attribute = 0x4F;
  ConsoleStartup();
  EXPECT_EQ(ConsoleServices().SavedAttribute, before.SavedAttribute);
  EXPECT_EQ(ConsoleServices().KeptExitHook, before.KeptExitHook);
  EXPECT_EQ(ConsoleServices().DirectoryPrefix, before.DirectoryPrefix);
  EXPECT_EQ(CurrentExitHook(), &ConsoleExitHook);

  EXPECT_THROW(ExitProgram(7), ProgramExit);
  EXPECT_EQ(g_ran, "test;");  // the console hook put back the one it kept, which ran once
  EXPECT_EQ(CurrentExitHook(), nullptr);
}

// On exit the cursor comes back with shape 6..7 and the attribute returns to 1Eh. The line is
// blanked from the cursor in 1Eh: the x's end at column 30 in 4Fh, and the cursor stays at column
// 31.
TEST_F(DisplayTest, ExitHookRestoresCursorAttributeAndClearsTheLineEnd) {
  BeginNewRun(run_);
  StartPc(host_, {.start_attribute = 0x1E});
  InputStartup();
  VideoStartup();
  g_ran.clear();
  g_kept_by_test_hook = nullptr;
  SetExitHook(TestHook);
  ConsoleStartup();
  g_console_hook_under_test = CurrentExitHook();
  SetExitHook(RecordingConsoleHook);

  SwitchCursor(false);
  TextConsole().attribute = 0x4F;
  ConsoleGoTo(1, 7);
  // Fills all of row 7 in 4Fh, so the blanked part stands out from the kept part.
  ConsoleWrite(std::string(80, 'x'));
  ConsoleGoTo(31, 7);
  try {
    ExitProgram(42);
    FAIL() << "ExitProgram returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 42);
  }
  EXPECT_EQ(g_ran, "console;test;");  // each once, the latest first
  EXPECT_TRUE(ConsoleServices().CursorVisible);
  EXPECT_EQ(Pc().cursor_top, 6);
  EXPECT_EQ(Pc().cursor_bottom, 7);
  EXPECT_EQ(TextConsole().attribute, 0x1E);
  EXPECT_EQ(ScreenSpan(29, 32, 7), "xx  ");
  EXPECT_EQ(ScreenAttribute(30, 7), 0x4F);
  EXPECT_EQ(ScreenAttribute(31, 7), 0x1E);
  EXPECT_EQ(ScreenAttribute(80, 7), 0x1E);
  EXPECT_EQ(ConsoleColumn(), 31);
}

}  // namespace
}  // namespace taviron
