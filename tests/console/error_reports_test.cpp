/*
 * Tests the console's error reports: the text for each file status, the "Can not" messages, the
 * help check, opening text files, and the framed error screen with its spacebar prompt.
 * ErrorScreen and WaitForKey wait for input, so keys are scripted on the memory host first. Cells
 * are checked by 1-based column and row.
 */
#include "console/error_reports.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../run_screen.h"
#include "console/line_output.h"
#include "console_fixture.h"
#include "pc/pc_keys.h"

namespace taviron {
namespace {

using ErrorReportsTest = ConsoleTest;

// Codes 102 to 105 share one text with the code in it, and any unknown code, zero and negatives
// included, gives "Return code = " and the number. Each call stores the code in LastFileStatus,
// which LastFileErrorText reads back.
TEST_F(ErrorReportsTest, FileErrorTextForEveryCode) {
  struct Case {
    std::int16_t code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {2, "File not found"},
      {3, "Invalid path or file name"},
      {4, "Too many open files (try increasing FILES= in CONFIG.SYS)"},
      {5, "File access denied"},
      {6, "Invalid file handle"},
      {8, "Insufficient memory"},
      {100, "Attempt to read past end of file"},
      {101, "Disk is full"},
      {102, "File not prepared for operation (RC=102)"},
      {103, "File not prepared for operation (RC=103)"},
      {104, "File not prepared for operation (RC=104)"},
      {105, "File not prepared for operation (RC=105)"},
      {160, "Device not ready"},
      {0, "Return code = 0"},
      {1, "Return code = 1"},
      {7, "Return code = 7"},
      {106, "Return code = 106"},
      {159, "Return code = 159"},
      {-5, "Return code = -5"},
      {32767, "Return code = 32767"},
      {-32768, "Return code = -32768"},
  };
  Start();
  for (const Case& c : cases) {
    EXPECT_EQ(FileErrorText(c.code).Str(), c.text);
    EXPECT_EQ(ConsoleServices().LastFileStatus, c.code);
    EXPECT_EQ(LastFileErrorText().Str(), c.text);
  }
}

// A single lower-case letter chooses a word ("w" gives "write to"), and an empty verb gives
// "access". An upper-case or unknown letter leaves the verb empty with both spaces, and longer
// verbs such as "delete" pass as written.
TEST_F(ErrorReportsTest, CannotMessageVerbsAndCodes) {
  struct Case {
    std::string verb, message;
  };
  const std::vector<Case> cases = {
      {"a", "Can not access X.MNU"},
      {"b", "Can not build X.MNU"},
      {"c", "Can not close X.MNU"},
      {"i", "Can not init X.MNU"},
      {"m", "Can not make X.MNU"},
      {"o", "Can not open X.MNU"},
      {"r", "Can not read X.MNU"},
      {"s", "Can not seek X.MNU"},
      {"u", "Can not use X.MNU"},
      {"w", "Can not write to X.MNU"},
      {"", "Can not access X.MNU"},
      {"W", "Can not  X.MNU"},
      {"x", "Can not  X.MNU"},
      {"/", "Can not  X.MNU"},
      {"open", "Can not open X.MNU"},
      {"delete", "Can not delete X.MNU"},
      {"abcdefghijklmnop", "Can not abcdefghijkl X.MNU"},  // verbs are cut to 12
  };
  Start();
  for (const Case& c : cases) EXPECT_EQ(CannotMessage(c.verb, "X.MNU").Str(), c.message) << c.verb;
}

TEST_F(ErrorReportsTest, CannotMessageShortensALongNameToItsFileName) {
  // "C:", filler D's and the file name, making a path exactly `length` characters long.
  const auto path_of = [](std::size_t length) {
    const std::string tail = "\\MENUFILE.MNU";
    return "C:" + std::string(length - 2 - tail.size(), 'D') + tail;
  };
  // The whole message's length decides. "Can not open " plus 63 characters is 76 and stays whole,
  // while 64 gives the name alone. "write to" is four letters longer, so 62 already gives the
  // name.
  Start();
  const std::string path63 = path_of(63);
  EXPECT_EQ(CannotMessage("open", path63).Str(), "Can not open " + path63);
  EXPECT_EQ(CannotMessage("open", path63).size(), 76u);
  EXPECT_EQ(CannotMessage("open", path_of(64)).Str(), "Can not open MENUFILE.MNU");
  EXPECT_EQ(CannotMessage("o", path_of(200)).Str(), "Can not open MENUFILE.MNU");
  EXPECT_EQ(CannotMessage("w", path_of(62)).Str(), "Can not write to MENUFILE.MNU");
}

// The name follows the last backslash, slash or drive colon, cut to 12 characters.
TEST_F(ErrorReportsTest, NameAndExtensionOfAPath) {
  Start();
  EXPECT_EQ(NameAndExtension("C:\\TOOLS\\TAVIRON.MNU").Str(), "TAVIRON.MNU");
  EXPECT_EQ(NameAndExtension("/home/me/menus/main.mnu").Str(), "main.mnu");
  EXPECT_EQ(NameAndExtension("A:MENU").Str(), "MENU");
  EXPECT_EQ(NameAndExtension("C:\\averylongname.text").Str(), "averylongnam");
}

TEST_F(ErrorReportsTest, HelpRequestedByTheFirstArgument) {
  struct Case {
    std::vector<std::string> arguments;
    bool help;
  };
  const std::vector<Case> cases = {
      {{"help"}, true}, {{"Help"}, true},    {{"h"}, true},
      {{"/"}, true},    {{"-?"}, true},      {{"?"}, true},
      {{"/?"}, true},   {{"\\?"}, true},     {{"HEL"}, true},
      {{"\\"}, true},   {{"-"}, true},       {{"help", "x"}, true},
      {{"ELP"}, false}, {{"HELPME"}, false}, {{"/h"}, false},
      {{"??"}, false},  {{}, false},         {{"MENU.MNU", "help"}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"C:\\TAVIRON.EXE"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    Start({.arguments = arguments});
    EXPECT_EQ(HelpRequested(), c.help) << (c.arguments.empty() ? "none" : c.arguments[0]);
  }
}

// A failed open stores status 2 and a good one 0. The file written as MENU.MNU opens as "menu.mnu"
// from the configured current directory.
TEST_F(ErrorReportsTest, OpenTextFileKeepsTheStatus) {
  namespace fs = std::filesystem;
  // Named after the process id, so parallel processes get different directories.
  const fs::path directory =
      fs::temp_directory_path() / ("taviron-console-" + std::to_string(::getpid()));
  fs::create_directories(directory);
  std::ofstream(directory / "MENU.MNU") << "Heading\r\n";
  Start({.current_directory = directory.string()});
  DosFile file;
  EXPECT_FALSE(OpenTextFile(file, "NONE.MNU"));
  EXPECT_EQ(ConsoleServices().LastFileStatus, 2);
  EXPECT_EQ(LastFileErrorText().Str(), "File not found");
  EXPECT_TRUE(OpenTextFile(file, "menu.mnu"));
  EXPECT_EQ(ConsoleServices().LastFileStatus, 0);
  char first[7];
  EXPECT_EQ(ReadBytes(file, first, sizeof first), sizeof first);
  EXPECT_EQ(std::string(first, sizeof first), "Heading");
  CloseFile(file);
  fs::remove_all(directory);
}

// The error screen as the user sees it on a screen of `rows` rows.
struct ErrorScreenCase {
  MachineConfig config;
  int rows;
  // Expected attributes of the frame, title, detail and prompt; rows repeats the row count for the
  // layout.
  std::uint8_t frame, title, detail, prompt;  // attributes
};

// The box begins at top = 1 + (rows - 7) / 2: row 10 on 25 rows, 19 on 43 and 22 on 50. The
// frame's corners sit at 1,1 and 80,rows.
TEST_F(ErrorReportsTest, ErrorScreenLayoutAndColours) {
  const std::vector<ErrorScreenCase> cases = {
      {{}, 25, 0x04, 0x4E, 0x0F, 0x09},
      {{.adapter = Adapter::kEga, .rows = 43}, 43, 0x04, 0x4E, 0x0F, 0x09},
      {{.rows = 50}, 50, 0x04, 0x4E, 0x0F, 0x09},
      {kMonochrome, 25, 0x07, 0x7F, 0x0F, 0x07},
  };
  for (const ErrorScreenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, frame " << int{c.frame});
    Start(c.config);
    // The spacebar is queued before the screen is drawn, and script_done checks that it was taken.
    host_.Type(" ");
    ErrorScreen("Can not open MENU.MNU", "File not found");
    const int top = 1 + (c.rows - 7) / 2;
    EXPECT_EQ(ScreenChar(1, 1), 0xDA);
    EXPECT_EQ(ScreenChar(80, c.rows), 0xD9);
    EXPECT_EQ(ScreenAttribute(1, 1), c.frame);
    const std::string title = " Can not open MENU.MNU ";
    // The padded title is 23 characters, so it spans (80 - 23) / 2 + 1 = 29 to 51.
    const int title_column = (80 - static_cast<int>(title.size())) / 2 + 1;
    EXPECT_EQ(ScreenSpan(title_column, title_column + 22, top), title);
    EXPECT_EQ(ScreenAttribute(title_column, top), c.title);
    EXPECT_EQ(ScreenAttribute(title_column + 22, top), c.title);
    EXPECT_EQ(ScreenAttribute(title_column - 1, top), 0x07);
    EXPECT_EQ(ScreenRowText(top + 1).substr(1, 78), std::string(78, ' '));
    EXPECT_EQ(ScreenSpan(34, 47, top + 2), "File not found");
    EXPECT_EQ(ScreenAttribute(34, top + 2), c.detail);
    EXPECT_EQ(ScreenSpan(24, 56, top + 6), "  Press spacebar to continue ... ");
    EXPECT_EQ(ScreenAttribute(26, top + 6), c.prompt);
    EXPECT_EQ(ConsoleColumn(), 57);  // the cursor stays behind the prompt
    EXPECT_EQ(ConsoleRow(), top + 6);
    EXPECT_EQ(ConsoleServices().LastKeyCode, ' ');
    EXPECT_FALSE(ConsoleServices().Centring);
    EXPECT_TRUE(host_.script_done());
  }
}

// An 80-character title is cut to fill row 10 from column 2, and the whole row takes the title
// colour. With no detail, row 12 stays blank, and the prompt text still starts at column 26 of row
// 16.
TEST_F(ErrorReportsTest, LongTitleAndEmptyDetail) {
  Start();
  host_.Type("x");
  const std::string title(80, 'T');
  ErrorScreen(ScreenText(title), "");
  EXPECT_EQ(ScreenRowText(10), " " + std::string(79, 'T'));
  EXPECT_EQ(ScreenAttribute(1, 10), 0x4E);
  EXPECT_EQ(ScreenAttribute(80, 10), 0x4E);
  EXPECT_EQ(ScreenRowText(12).substr(1, 78), std::string(78, ' '));
  EXPECT_EQ(ScreenSpan(26, 51, 16), "Press spacebar to continue");
}

// After BeginTextScreen(74, 25) the prompt is not centred and has no leading spaces; it starts at
// column 4 of row 2.
TEST_F(ErrorReportsTest, PromptWithoutCentringStartsAtTheMargin) {
  Start();
  host_.Type("x");
  BeginTextScreen(74, 25);
  PressSpacebar();
  EXPECT_EQ(ScreenSpan(4, 34, 2), "Press spacebar to continue ... ");
}

// Keys pushed before the wait are dropped, and mouse moves and extended key 3 don't end it; "n"
// does. Buttons and Home answer their own key codes.
TEST_F(ErrorReportsTest, WaitForKeyIgnoresEarlyKeysAndMouseMovement) {
  Start({.mouse_vector_set = true, .mouse_driver_answers = true});
  PushKey(Pc(), kEnterStroke);  // typed while the screen was drawn
  PushKey(Pc(), kUpStroke);
  host_.MoveMouseCells(0, -4).MoveMouseCells(6, 0).Press(ExtendedKey(3)).Type("n");
  WaitForKey();
  EXPECT_EQ(ConsoleServices().LastKeyCode, 'n');
  EXPECT_TRUE(host_.script_done());

  host_.MoveMouseCells(0, 5).Buttons(1);
  WaitForKey();
  EXPECT_EQ(ConsoleServices().LastKeyCode, KeyLeftButton);
  // Releases the button so that the next wait starts with none held.
  SetMouseButtons(Pc(), 0);
  host_.Buttons(2);
  WaitForKey();
  EXPECT_EQ(ConsoleServices().LastKeyCode, KeyRightButton);
  SetMouseButtons(Pc(), 0);
  host_.Press(kHomeStroke);
  WaitForKey();
  EXPECT_EQ(ConsoleServices().LastKeyCode, KeyHome);
}

// Ctrl-Break at the prompt writes ^C after it, moves to row 17 and exits with 255. The exit puts
// back 1Eh, blanks row 17 in it and shows the cursor with its colour shape.
TEST_F(ErrorReportsTest, CtrlBreakAtThePromptEndsThroughTheExitHook) {
  Start({.start_attribute = 0x1E});
  SwitchCursor(false);
  host_.Break();
  try {
    ErrorScreen("Title", "Detail");
    FAIL() << "the error screen returned after Ctrl-Break";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
  EXPECT_EQ(ScreenSpan(57, 58, 16), "^C");
  EXPECT_EQ(ConsoleRow(), 17);
  EXPECT_EQ(TextConsole().attribute, 0x1E);
  EXPECT_EQ(ScreenAttribute(1, 17), 0x1E);
  EXPECT_EQ(ScreenAttribute(80, 17), 0x1E);
  EXPECT_EQ(ScreenAttribute(40, 18), 0x0E);  // only the line under the cursor
  EXPECT_TRUE(ConsoleServices().CursorVisible);
  EXPECT_EQ(Pc().cursor_top, 6);
}

}  // namespace
}  // namespace taviron
