/*
 * Checks, in tables of cases, the screen and reporting rules of the emulated PC: how many screen
 * rows a window height gives, how many rows a machine shows for its BIOS row count, when a cursor
 * shape counts as hidden, and how a fatal error becomes one report line. One test starts a whole
 * machine on an in-memory host from a config, then calls the mouse driver and video BIOS directly
 * and reads the machine through Pc().
 */
#include "seam/host_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hosts/memory/memory_host.h"
#include "pc/pc_run.h"
#include "pc/startup.h"

namespace taviron {
namespace {

TEST(HostRules, ScreenRowsFollowTheWindowHeight) {
  // Heights below 43 give 25 rows, 43 to 49 give 43, and 50 or more give 50, so 42 gives 25 and 49
  // gives 43.
  const std::pair<int, int> kCases[] = {{10, 25}, {24, 25}, {42, 25}, {43, 43},
                                        {49, 43}, {50, 50}, {200, 50}};
  for (const auto& [window, screen] : kCases) EXPECT_EQ(ScreenRowsFor(window), screen) << window;
}

// The machine started from the config shows the rows asked for; the 8x8
// font the program may load again gives 43 rows on it only for 43 (an EGA),
// else 50 (a VGA).
TEST(HostRules, ScreenMachineShowsItsRowsColoursAndMouse) {
  const struct {
    int rows;
    bool colours, mouse;
  } kCases[] = {{25, true, true}, {43, false, true}, {50, true, false}, {25, false, false}};
  for (const auto& c : kCases) {
    MemoryHost host;
    std::unique_ptr<PcRun> run;
    BeginNewRun(run);
    StartPc(host, ScreenMachineConfig(c.rows, c.colours, c.mouse));
    EXPECT_EQ(ScreenRowsOf(Pc()), c.rows);
    EXPECT_EQ(Pc().video_mode, c.colours ? 3 : 2);
    EXPECT_EQ(MouseVectorWord() != 0, c.mouse);
    // Mouse function 0 resets the driver, and a nonzero AX afterwards means a mouse is there.
    Registers reset_mouse{.ax = 0};
    MouseDriver(reset_mouse);
    EXPECT_EQ(reset_mouse.ax != 0, c.mouse);
    Registers small_font{.ax = 0x1112};
    VideoBios(small_font);
    EXPECT_EQ(ScreenRowsOf(Pc()), c.rows == 43 ? 43 : 50);
  }
}

TEST(HostRules, TheMachineShowsFortyThreeOrFiftyRowsElseTwentyFive) {
  const std::pair<int, int> kCases[] = {{25, 25}, {43, 43}, {50, 50}, {30, 25}, {1, 25}};
  for (const auto& [bios_rows, shown] : kCases) {
    Machine machine;
    // The BIOS keeps the row count minus one, so 43 rows is stored as 42; counts such as 30 or 1
    // fall back to 25.
    machine.bios_rows_minus_one = static_cast<std::uint8_t>(bios_rows - 1);
    EXPECT_EQ(ScreenRowsOf(machine), shown) << bios_rows;
  }
}

TEST(HostRules, CursorHiddenByBitFiveOrATopBelowTheBottom) {
  const struct {
    std::uint8_t top, bottom;
    bool hidden;
  } kCases[] = {
      {6, 7, false},    {12, 13, false},  {7, 7, false},       // colour, monochrome, one line
      {0, 7, false},    {8, 7, true},     {14, 0, true},       // block; top below bottom
      {0x20, 0, true},  {0x26, 7, true},                       // bit 5 hides any shape
      {0x46, 7, false}, {6, 0x27, false}, {0x1F, 0x1E, true},  // only 5 bits count as lines
  };
  for (const auto& c : kCases) {
    Machine machine;
    machine.cursor_top = c.top;
    machine.cursor_bottom = c.bottom;
    EXPECT_EQ(CursorHidden(DisplayedCursor(machine)), c.hidden)
        << int{c.top} << "," << int{c.bottom};
  }
}

TEST(HostRules, FatalReportIsOneTrimmedVisibleLine) {
  const struct {
    const char* program;
    std::string title, detail, line;
  } kCases[] = {
      {"taviron", " Menu file error ", "  Can not open BAD.MNU ",
       "taviron: Menu file error: Can not open BAD.MNU"},
      {"TAVIRON", "Invalid \"nnn\" value", "", "TAVIRON: Invalid \"nnn\" value"},
      {"taviron", "Title", "    ", "taviron: Title"},
      {"taviron", "   ", "detail", "taviron: : detail"},
      {"taviron", "Bad", "at \x1b[31mX\t\x7F", "taviron: Bad: at ^[[31mX^I^?"},
      {"taviron", "\u00E9t\u00E9", "\u2554\u2550\u2557 \u65E5",
       "taviron: \u00E9t\u00E9: \u2554\u2550\u2557 \u65E5"},
      // C1 controls (CSI) and bytes that are not UTF-8 show as "?".
      {"taviron", "a\u009B2Jb", "caf\xE9 \xC0\xAF", "taviron: a?2Jb: caf? ??"},
  };
  for (const auto& c : kCases) EXPECT_EQ(FatalReportLine(c.program, c.title, c.detail), c.line);
}

}  // namespace
}  // namespace taviron
