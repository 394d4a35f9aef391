// The built program on a real pseudo-terminal: what the user sees, the keys
// and mouse reaching the menu, exit codes, the save file, and the terminal as
// it is left. What the terminal shows is compared cell by cell with the PC
// screen of the same run made in this process on the in-memory host.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "hosts/terminal/terminal_host.h"
#include "menu_fixture.h"
#include "pc/cp437.h"
#include "pc_screen.h"
#include "pty_terminal.h"

namespace taviron {
namespace {

// Starts the program on the pseudo-terminal and waits until the given text appears, so the caller
// acts only on a screen that has been drawn.
void StartMenu(PtyTerminal& terminal, const PtyOptions& options, const std::string& shows) {
  StartInPty(terminal, options);
  ASSERT_TRUE(WaitForText(terminal, shows)) << ScreenText(terminal);
}

// Builds a heading line followed by "Entry number 1" through "Entry number 18", each ended by a
// newline: nineteen lines in all.
std::string EighteenEntryMenu() {
  std::string menu = "Eighteen entries\n";
  for (int entry = 1; entry <= 18; ++entry) menu += "Entry number " + std::to_string(entry) + "\n";
  return menu;
}

// Each case starts the program on a terminal of its size and compares what the terminal shows with
// the PC screen built in this process from the same menu, rows, colour depth and mouse setting.
TEST(TavironEndToEnd, TheMenuShowsCellForCellAsThePcScreen) {
  const struct {
    const char* name;
    std::string menu;
    const char* heading;
    const char* last_entry;  // waited for: the menu is drawn
    int rows;
    int columns;
    int pc_rows;  // of which the terminal shows as many as it has, centred in its width
    bool no_color;
  } kCases[] = {
      {"80x25", kDemoMenu, "Demo menu", "Quit", 25, 80, 25, false},
      {"80x24, eighteen entries", EighteenEntryMenu(), "Eighteen entries", "Entry number 18", 24,
       80, 25, false},
      {"132x50", kDemoMenu, "Demo menu", "Quit", 50, 132, 50, false},
      {"NO_COLOR", kDemoMenu, "Demo menu", "Quit", 25, 80, 25, true},
  };
  // One folder serves every case; each case overwrites menu.mnu before building its reference
  // screen.
  Folder folder;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    folder.Write("menu.mnu", c.menu);
    // NO_COLOR in the environment must give the same cells as the colourless reference depth.
    const ColourDepth depth = c.no_color ? ColourDepth::kNone : ColourDepth::kSixteen;
    const PcScreen screen =
        ReferenceScreen(folder, {"menu.mnu"}, {.rows = c.rows, .depth = depth, .mouse = true});
    // The PC screen may have more rows than the terminal: the 80x24 case still expects 25 PC rows.
    ASSERT_EQ(screen.rows, c.pc_rows);
    PtyTerminal terminal;
    PtyOptions options = ProgramOptions(folder, {"menu.mnu"});
    options.rows = c.rows;
    options.columns = c.columns;
    if (c.no_color) options.environment = {"NO_COLOR=1"};
    StartMenu(terminal, options, c.last_entry);
    // Text can appear before the rest of the frame arrives, so the output is pumped a little
    // longer before the comparison.
    Pump(terminal, 50);
    // Only the rows both screens have are compared; for 80x24 that is min(24, 25) - 1 = 23 as the
    // last row.
    const int last_row = std::min(c.rows, c.pc_rows) - 1;
    // The 80-column PC screen is centred: on 132 columns the offset is (132 - 80) / 2 = 26, on 80
    // columns it is 0. An empty string means no cell differs.
    EXPECT_EQ(Differences(terminal, screen, 0, last_row, 0, (c.columns - 80) / 2), "")
        << ScreenText(terminal);
    EXPECT_NE(ScreenText(terminal).find(c.heading), std::string::npos);
    EXPECT_TRUE(terminal.alternate_screen);
    EXPECT_FALSE(terminal.cursor_visible);
  }
}

// The menu holds ESC sequences, an OSC title, BEL, BS, DEL, other control bytes and a C1 CSI byte,
// all of which must show as PC glyphs and never reach the terminal as commands.
TEST(TavironEndToEnd, EscapeSequencesAndControlBytesInTheMenuShowAsGlyphs) {
  Folder folder;
  const std::string menu =
      "Evil \x1b[2J\x1b]0;pwned\x07 heading\n"
      "\x1b[31mred\x1b[0m entry\n"
      "bell\x07 back\x08 del\x7f nul\x01\x1f end\n"
      "\x9b"
      "2J and \x1bP sequence\x1b\\\n"
      "Quit\n";
  folder.Write("evil.mnu", menu);
  const PcScreen screen = ReferenceScreen(
      folder, {"evil.mnu"}, {.rows = 25, .depth = ColourDepth::kSixteen, .mouse = true});
  PtyTerminal terminal;
  StartMenu(terminal, ProgramOptions(folder, {"evil.mnu"}), "heading");
  Pump(terminal, 50);
  // All 25 rows must match the in-process reference, where the same bytes were drawn as glyphs.
  EXPECT_EQ(Differences(terminal, screen, 0, 24, 0, 0), "") << ScreenText(terminal);
  // Each string is searched in the raw bytes the program wrote, not in the emulated screen, so a
  // sequence the emulator would have swallowed still counts.
  for (const std::string& leaked :
       {std::string("pwned\x07"), std::string("\x1b[31mred"), std::string("\x07"),
        std::string("\x1bP"), std::string("\x08")}) {
    EXPECT_EQ(terminal.output.find(leaked), std::string::npos) << "leaked: " << leaked.substr(1);
  }
  EXPECT_TRUE(terminal.alternate_screen);
}

// One way of choosing, as a terminal sends it.
struct Choice {
  const char* name;
  // Sends the input to a running program whose menu is drawn and whose mouse reporting is on.
  std::function<void(PtyTerminal&)> act;
  // The exit status expected once the input is handled.
  int exit_code;
};

// Presses the keys one after another, in the order given.
void Keys(PtyTerminal& terminal, std::initializer_list<VTermKey> keys) {
  for (const VTermKey key : keys) PressKey(terminal, key);
}

// Each choice gets a fresh program on a fresh terminal; entries give their number as the exit
// status, and Esc, Alt-X and a right click end with 200.
TEST(TavironEndToEnd, KeysAndMouseReachTheMenuAndGiveEachExitCode) {
  const Choice kChoices[] = {
      {"Enter", [](PtyTerminal& t) { Keys(t, {VTERM_KEY_ENTER}); }, 1},
      {"Down Down Enter",
       [](PtyTerminal& t) {
         Keys(t, {VTERM_KEY_DOWN, VTERM_KEY_DOWN, VTERM_KEY_ENTER});
       },
       3},
      {"Up wraps to Quit",
       [](PtyTerminal& t) {
         // From the first entry Up wraps to the last one, Quit, which is entry 7.
         Keys(t, {VTERM_KEY_UP, VTERM_KEY_ENTER});
       },
       7},
      {"Down steps over the gap",
       [](PtyTerminal& t) {
         Keys(t, {VTERM_KEY_END, VTERM_KEY_UP, VTERM_KEY_UP, VTERM_KEY_DOWN, VTERM_KEY_ENTER});
       },
       6},
      {"F6", [](PtyTerminal& t) { PressKey(t, static_cast<VTermKey>(VTERM_KEY_FUNCTION(6))); }, 6},
      {"digit 4", [](PtyTerminal& t) { Type(t, "4"); }, 4},
      {"Esc", [](PtyTerminal& t) { Type(t, "\x1b"); }, 200},
      {"Alt-X", [](PtyTerminal& t) { Type(t, "\x1bx"); }, 200},
      {"left click on Quit",
       [](PtyTerminal& t) {
         // Pointing moves the pointer onto the text; the left click then chooses that entry.
         EXPECT_TRUE(PointAtText(t, "Quit"));
         ClickMouse(t, 1);
       },
       7},
      {"left click on the free disk space",
       [](PtyTerminal& t) {
         EXPECT_TRUE(PointAtText(t, "free disk"));
         ClickMouse(t, 1);
       },
       4},
      {"pointer over this menu file, Enter",
       [](PtyTerminal& t) {
         // Only the pointer moves here: the highlight follows it, and Enter chooses entry 6.
         EXPECT_TRUE(PointAtText(t, "this menu"));
         Keys(t, {VTERM_KEY_ENTER});
       },
       6},
      {"left click on the heading chooses nothing, Enter",
       [](PtyTerminal& t) {
         EXPECT_TRUE(PointAtText(t, "Demo menu"));
         ClickMouse(t, 1);
         // Gives the click time to be handled, so Enter is known to come after it; the highlight
         // stays on entry 1.
         Pump(t, 200);
         Keys(t, {VTERM_KEY_ENTER});
       },
       1},
      {"Down Enter with the pointer moving to Quit right behind them",
       [](PtyTerminal& t) {
         // One read holds all three: both keys are the menu's before the pointer moves.
         const std::optional<VTermPos> quit = FindText(t, "Quit");
         ASSERT_TRUE(quit);
         // ESC [ B is Down, \r is Enter, and the rest is a pointer-move report in the SGR mouse
         // format, whose column and row are 1-based, hence the + 1: Quit at column 30, row 10
         // sends ";31;11M". The exit is 2 because both keys act before the pointer moves.
         Type(t, "\x1b[B\r\x1b[<35;" + std::to_string(quit->col + 1) + ";" +
                     std::to_string(quit->row + 1) + "M");
       },
       2},
      {"right click", [](PtyTerminal& t) { ClickMouse(t, 3); }, 200},
      {"wheel down twice, Enter",
       [](PtyTerminal& t) {
         // Each wheel step down moves the highlight one entry, from 1 to 3 after two steps.
         ClickMouse(t, 5);
         ClickMouse(t, 5);
         Keys(t, {VTERM_KEY_ENTER});
       },
       3},
  };
  // demo.mnu is written once and read by every run.
  Folder folder;
  folder.Write("demo.mnu", kDemoMenu);
  for (const Choice& choice : kChoices) {
    SCOPED_TRACE(choice.name);
    PtyTerminal terminal;
    StartMenu(terminal, ProgramOptions(folder, {"demo.mnu"}), "Demo menu");
    // Mouse input sent before the program turns on pointer-move tracking could be lost, so every
    // choice waits for that mode first.
    ASSERT_TRUE(PumpUntil(terminal, [&] { return terminal.mouse_mode == VTERM_PROP_MOUSE_MOVE; }));
    choice.act(terminal);
    EXPECT_EQ(WaitForExit(terminal), choice.exit_code);
  }
}

// A lone ESC byte also starts sequences such as Alt-X's "\x1bx", so the program has to wait a
// little before taking it as Esc; this bounds that wait plus the exit to under 300 ms.
TEST(TavironEndToEnd, EscEndsTheMenuWithinAFewDozenMilliseconds) {
  Folder folder;
  folder.Write("demo.mnu", kDemoMenu);
  PtyTerminal terminal;
  StartMenu(terminal, ProgramOptions(folder, {"demo.mnu"}), "Demo menu");
  const auto start = std::chrono::steady_clock::now();
  Type(terminal, "\x1b");
  EXPECT_EQ(WaitForExit(terminal), 200);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

// The second argument, "5", picks the byte of the save file that holds this menu's last choice.
TEST(TavironEndToEnd, TheSaveFileRemembersTheChoiceBetweenRuns) {
  Folder folder;
  folder.Write("demo.mnu", kDemoMenu);
  const auto run = [&](const std::function<void(PtyTerminal&)>& act) {
    PtyTerminal terminal;
    // A fresh terminal and process per run; only the folder and its demo.sav carry over between
    // runs.
    StartMenu(terminal, ProgramOptions(folder, {"demo.mnu", "5", "demo.sav"}), "Demo menu");
    act(terminal);
    return WaitForExit(terminal);
  };
  EXPECT_EQ(run([](PtyTerminal& t) {
              Keys(t, {VTERM_KEY_DOWN, VTERM_KEY_DOWN, VTERM_KEY_ENTER});
            }),
            3);
  // The save file is 256 bytes of zero except byte 5, which holds the chosen entry.
  std::string expected(256, '\0');
  expected[5] = 3;
  EXPECT_EQ(folder.Read("demo.sav"), expected);
  // One Down from the remembered entry 3 reaches 4, so the second run started on the saved entry.
  EXPECT_EQ(run([](PtyTerminal& t) { Keys(t, {VTERM_KEY_DOWN, VTERM_KEY_ENTER}); }), 4);
  expected[5] = 4;
  EXPECT_EQ(folder.Read("demo.sav"), expected);
  // End then Enter chooses Quit, entry 7, and byte 5 keeps 4.
  EXPECT_EQ(run([](PtyTerminal& t) { Keys(t, {VTERM_KEY_END, VTERM_KEY_ENTER}); }), 7);
  EXPECT_EQ(folder.Read("demo.sav"), expected) << "Quit is never remembered";
}

// Each way the program can end, by key, by signal or from the error screen, must leave the
// terminal in the state the run found it in.
TEST(TavironEndToEnd, EveryEndLeavesTheTerminalAsItWas) {
  const struct {
    const char* name;
    const char* menu_file;
    const char* shows;
    std::string keys;
    int signal_number;
    int exit_code;
    std::string left_below;  // what the run leaves under the prompt line
  } kCases[] = {
      {"Enter", "demo.mnu", "Demo menu", "\r", 0, 1, ""},
      {"Esc", "demo.mnu", "Demo menu", "\x1b", 0, 200, ""},
      {"Ctrl-C", "demo.mnu", "Demo menu", "\x03", 0, 255, ""},
      {"SIGTERM", "demo.mnu", "Demo menu", "", SIGTERM, 128 + SIGTERM, ""},
      {"SIGHUP", "demo.mnu", "Demo menu", "", SIGHUP, 128 + SIGHUP, ""},
      {"SIGQUIT", "demo.mnu", "Demo menu", "", SIGQUIT, 128 + SIGQUIT, ""},
      {"SIGUSR1", "demo.mnu", "Demo menu", "", SIGUSR1, 128 + SIGUSR1, ""},
      {"SIGUSR2", "demo.mnu", "Demo menu", "", SIGUSR2, 128 + SIGUSR2, ""},
      {"SIGALRM", "demo.mnu", "Demo menu", "", SIGALRM, 128 + SIGALRM, ""},
      {"SIGPIPE", "demo.mnu", "Demo menu", "", SIGPIPE, 128 + SIGPIPE, ""},
      {"SIGXCPU", "demo.mnu", "Demo menu", "", SIGXCPU, 128 + SIGXCPU, ""},
      {"SIGXFSZ", "demo.mnu", "Demo menu", "", SIGXFSZ, 128 + SIGXFSZ, ""},
      {"SIGVTALRM", "demo.mnu", "Demo menu", "", SIGVTALRM, 128 + SIGVTALRM, ""},
      {"SIGPROF", "demo.mnu", "Demo menu", "", SIGPROF, 128 + SIGPROF, ""},
      {"SIGSEGV", "demo.mnu", "Demo menu", "", SIGSEGV, 128 + SIGSEGV, ""},
      {"SIGBUS", "demo.mnu", "Demo menu", "", SIGBUS, 128 + SIGBUS, ""},
      {"SIGFPE", "demo.mnu", "Demo menu", "", SIGFPE, 128 + SIGFPE, ""},
      {"SIGILL", "demo.mnu", "Demo menu", "", SIGILL, 128 + SIGILL, ""},
      {"SIGABRT", "demo.mnu", "Demo menu", "", SIGABRT, 128 + SIGABRT, ""},
      {"error screen", "missing.mnu", "Press spacebar", " ", 0, 255,
       "taviron: Can not open missing.mnu: File not found"},  // standard error
  };
  Folder folder;
  folder.Write("demo.mnu", kDemoMenu);
  // With a core size limit of zero, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGXCPU and
  // SIGXFSZ write no core file; the limit holds for this process and the children it starts.
  const rlimit no_core_files = {0, 0};  // the crash signals dump no core here
  setrlimit(RLIMIT_CORE, &no_core_files);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    PtyTerminal terminal;
    StartMenu(terminal, ProgramOptions(folder, {c.menu_file}), c.shows);
    Type(terminal, c.keys);
    // The signal is sent once the menu shows; the expected status is 128 plus its number, so
    // SIGTERM (15) gives 143.
    if (c.signal_number != 0) kill(terminal.child, c.signal_number);
    EXPECT_EQ(WaitForExit(terminal), c.exit_code);
    // Back on the normal screen, with the cursor shown and mouse reporting off.
    EXPECT_FALSE(terminal.alternate_screen);
    EXPECT_TRUE(terminal.cursor_visible);
    EXPECT_EQ(terminal.mouse_mode, 0);
    // The line printed before the run starts must still be on row 0.
    EXPECT_EQ(RowText(terminal, 0).substr(0, 16), "$ before the run");
    const std::string below = RowText(terminal, 1);
    // Trailing spaces are trimmed before the comparison; a blank row gives npos + 1 = 0 and so an
    // empty string, which matches every case except the error screen's standard error line.
    EXPECT_EQ(below.substr(0, below.find_last_not_of(' ') + 1), c.left_below) << "a leftover";
    EXPECT_EQ(RowText(terminal, 2).find_first_not_of(' '), std::string::npos) << "a leftover";
  }
}

// Both help requests print the help screen on the normal screen, below the line printed before the
// run, and exit with 250.
TEST(TavironEndToEnd, HelpTextStaysAboveThePrompt) {
  Folder folder;
  // The reference is made once, from "/?" only, and serves both requests.
  const PcScreen screen =
      ReferenceScreen(folder, {"/?"}, {.rows = 25, .depth = ColourDepth::kSixteen, .mouse = true});
  for (const char* request : {"/?", "help"}) {
    SCOPED_TRACE(request);
    PtyTerminal terminal;
    StartInPty(terminal, ProgramOptions(folder, {request}));
    EXPECT_EQ(WaitForExit(terminal), 250);
    EXPECT_FALSE(terminal.alternate_screen);
    EXPECT_EQ(RowText(terminal, 0).substr(0, 16), "$ before the run");
    EXPECT_EQ(Differences(terminal, screen, 0, 21, 1, 0, true), "") << ScreenText(terminal);
    // The cursor ends at the start of row 23, so the next prompt follows the help text.
    EXPECT_EQ(CursorPosition(terminal).row, 23);
    EXPECT_EQ(CursorPosition(terminal).col, 0);
  }
}

// The options of every Unix command: plain text on standard output, exit
// status 0, no terminal needed.
TEST(TavironEndToEnd, HelpAndVersionOptionsPrintPlainTextWithoutATerminal) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    // The trailing menu file name must not change anything: help is printed and nothing else
    // happens.
    const DetachedRun run = RunWithoutTerminal(TAVIRON_PROGRAM, {option, "ignored.mnu"}, {});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.standard_error, "");
    const std::string& help = run.standard_output;
    // rfind with position 0 is a starts-with check.
    EXPECT_EQ(help.rfind("Usage: taviron MENUFILE [nnn] [SAVEFILE]\n", 0), 0u) << help;
    for (const char* part : {"\nArguments:\n", "\nExit status:\n", "  255 ", "\nEnvironment:\n",
                             "NO_COLOR", "\nExample:\n"}) {
      EXPECT_NE(help.find(part), std::string::npos) << part;
    }
    std::size_t line_start = 0;
    // Each line, newline excluded, must fit in 79 columns.
    for (std::size_t end; (end = help.find('\n', line_start)) != std::string::npos;) {
      EXPECT_LE(end - line_start, 79u) << help.substr(line_start, end - line_start);
      line_start = end + 1;
    }
    // line_start reaches the end only if the last byte is a newline.
    EXPECT_EQ(line_start, help.size()) << "ends with a line end";
    EXPECT_EQ(help.find('\x1b'), std::string::npos);
  }
  const DetachedRun version = RunWithoutTerminal(TAVIRON_PROGRAM, {"--version"}, {});
  EXPECT_EQ(version.exit_code, 0);
  // The version line comes from the build's TAVIRON_VERSION, followed by the licence line.
  EXPECT_EQ(version.standard_output,
            std::string("taviron ") + TAVIRON_VERSION + "\nLicense: MIT\n");
}

// `taviron --help > h.txt` on a terminal: the text goes to the file only.
TEST(TavironEndToEnd, HelpOptionOnATerminalLeavesTheTerminalAlone) {
  Folder folder;
  PtyTerminal terminal;
  PtyOptions options = ProgramOptions(folder, {"--help"});
  options.stdout_file = (folder.path / "h.txt").string();
  StartInPty(terminal, options);
  EXPECT_EQ(WaitForExit(terminal), 0);
  // The file must hold exactly what -h prints with no terminal at all.
  EXPECT_EQ(folder.Read("h.txt"), RunWithoutTerminal(TAVIRON_PROGRAM, {"-h"}, {}).standard_output);
  // Any ESC byte on the terminal would show the program had set up or drawn on it.
  EXPECT_EQ(terminal.output.find('\x1b'), std::string::npos) << "the terminal was written to";
}

// What a script's empty variables pass: `taviron "$MENU" "$IDX" "$SAVE"`.
TEST(TavironEndToEnd, EmptyArgumentsCountAsNone) {
  Folder folder;
  folder.Write("demo.mnu", kDemoMenu);
  PtyTerminal terminal;
  // Empty strings for the number and the save file behave as if both were left out.
  StartMenu(terminal, ProgramOptions(folder, {"demo.mnu", "", ""}), "Demo menu");
  Keys(terminal, {VTERM_KEY_DOWN, VTERM_KEY_ENTER});
  EXPECT_EQ(WaitForExit(terminal), 2);
  // No default save file is created in the folder.
  EXPECT_FALSE(fs::exists(folder.path / "TAVIRON.SAV"));
}

// Names show as typed, on the error screen and on standard error, so that the
// user can copy them; names typed in UTF-8 show as the PC's characters; a
// folder is no menu file.
TEST(TavironEndToEnd, FilesThatCannotBeOpenedAreNamedAsTyped) {
  const struct {
    const char* argument;
    const char* title;
    const char* detail;
  } kCases[] = {
      {"/tmp/Some/Menu.mnu", "Can not open /tmp/Some/Menu.mnu", "Invalid path or file name"},
      {"Caf\u00e9.mnu", "Can not open Caf\u00e9.mnu", "File not found"},
      {"adir", "Can not open adir", "File access denied"},
  };
  Folder folder;
  // A folder named like a menu file must fail with "File access denied".
  fs::create_directory(folder.path / "adir");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.argument);
    PtyTerminal terminal;
    PtyOptions options = ProgramOptions(folder, {c.argument});
    options.stderr_file = (folder.path / "err.log").string();
    StartMenu(terminal, options, "Press spacebar");
    EXPECT_NE(ScreenText(terminal).find(c.title), std::string::npos) << ScreenText(terminal);
    EXPECT_NE(ScreenText(terminal).find(c.detail), std::string::npos) << ScreenText(terminal);
    Type(terminal, " ");
    EXPECT_EQ(WaitForExit(terminal), 255);
    // Standard error gets one line: the program name, the title and the detail, joined by ": ".
    EXPECT_EQ(folder.Read("err.log"), std::string("taviron: ") + c.title + ": " + c.detail + "\n");
  }
}

// A log gets the error line while the error screen still waits for its key,
// with the file named as typed, as the screen shows it too.
TEST(TavironEndToEnd, FatalErrorLineReachesALogAtOnce) {
  Folder folder;
  PtyTerminal terminal;
  // The name mixes CJK characters and an accented letter typed in UTF-8.
  PtyOptions options = ProgramOptions(folder, {"\u65e5\u672c caf\u00e9.mnu"});
  options.stderr_file = (folder.path / "err.log").string();
  StartMenu(terminal, options, "Press spacebar");
  EXPECT_NE(ScreenText(terminal).find("Can not open \u65e5\u672c caf\u00e9.mnu"), std::string::npos)
      << ScreenText(terminal);
  const std::string line = "taviron: Can not open \u65e5\u672c caf\u00e9.mnu: File not found\n";
  // Read while the error screen still waits for the spacebar, so the line must already have been
  // written.
  EXPECT_EQ(folder.Read("err.log"), line);
  Type(terminal, " ");
  EXPECT_EQ(WaitForExit(terminal), 255);
  // After the spacebar the file is unchanged: the line was not written a second time.
  EXPECT_EQ(folder.Read("err.log"), line) << "written once";
}

// Started with standard input, output and error closed, the program's own
// descriptors take none of their numbers: a fatal error ends as any other.
TEST(TavironEndToEnd, ClosedStandardStreamsChangeNoEnd) {
  Folder folder;
  PtyTerminal terminal;
  // The shell closes descriptors 0, 1 and 2 and then execs the program, which sh passes as $0: the
  // first argument after the -c script.
  PtyOptions options = ProgramOptions(folder, {"-c", "exec \"$0\" missing.mnu <&- >&- 2>&-"});
  options.arguments.push_back(TAVIRON_PROGRAM);
  // The shell runs on the pseudo-terminal in place of the program, with the program's path as its
  // last argument.
  options.program = "/bin/sh";
  StartMenu(terminal, options, "Press spacebar");
  EXPECT_NE(ScreenText(terminal).find("Can not open missing.mnu"), std::string::npos);
  Type(terminal, " ");
  EXPECT_EQ(WaitForExit(terminal), 255);
}

TEST(TavironEndToEnd, MenuWithoutEntriesLeavesItsErrorLineReadable) {
  Folder folder;
  // Only a heading followed by blank lines: the menu has no entries.
  folder.Write("empty.mnu", "Heading only\n\n\n");
  PtyTerminal terminal;
  StartMenu(terminal, ProgramOptions(folder, {"empty.mnu"}), "No Menu Topics defined");
  Type(terminal, " ");
  EXPECT_EQ(WaitForExit(terminal), 0);
  EXPECT_FALSE(terminal.alternate_screen);
  // After the spacebar the message stays readable on row 1 of the normal screen.
  EXPECT_EQ(RowText(terminal, 1).substr(0, 39), "Program error 2: No Menu Topics defined");
}

TEST(TavironEndToEnd, RedirectedInputAndOutputGetNothingOfTheScreen) {
  Folder folder;
  folder.Write("demo.mnu", kDemoMenu);
  PtyTerminal terminal;
  PtyOptions options = ProgramOptions(folder, {"demo.mnu"});
  // Standard input comes from /dev/null and standard output goes to a file; the menu must still
  // show on the terminal and take its keys from it.
  options.stdin_file = "/dev/null";
  options.stdout_file = (folder.path / "out.txt").string();
  StartMenu(terminal, options, "Demo menu");
  PressKey(terminal, VTERM_KEY_DOWN);
  PressKey(terminal, VTERM_KEY_ENTER);
  EXPECT_EQ(WaitForExit(terminal), 2);
  // Nothing of the screen reaches the redirected output.
  EXPECT_EQ(folder.Read("out.txt"), "");
}

TEST(TavironEndToEnd, WithoutATerminalItSaysSoAndEndsWith255) {
  const DetachedRun run =
      RunWithoutTerminal(TAVIRON_PROGRAM, {"demo.mnu"}, {"TERM=xterm-256color"});
  EXPECT_EQ(run.exit_code, 255);
  // The message must start with "taviron: no terminal".
  EXPECT_EQ(run.standard_error.rfind("taviron: no terminal", 0), 0u) << run.standard_error;
}

TEST(TavironEndToEnd, WaitingInTheMenuCostsNoProcessorTime) {
  Folder folder;
  folder.Write("demo.mnu", kDemoMenu);
  PtyTerminal terminal;
  StartMenu(terminal, ProgramOptions(folder, {"demo.mnu"}), "Demo menu");
  // Lets start-up work finish before the first count is taken.
  Pump(terminal, 200);
  const long before = CpuTicks(terminal.child);
  Pump(terminal, 1000);
  // Over a further second of waiting the child may use at most 2 ticks, as CpuTicks counts them.
  EXPECT_LE(CpuTicks(terminal.child) - before, 2);
}

}  // namespace
}  // namespace taviron
