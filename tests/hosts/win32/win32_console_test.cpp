// The Windows console host in a real console (wine's, on a pseudo-terminal):
// keys go in as console input records, and the console window is read back
// cell for cell and colour for colour and compared with the screen the
// in-memory host shows for the same keys.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/program.h"
#include "hosts/memory/key_script.h"
#include "hosts/memory/memory_host.h"
#include "hosts/win32/win32_host.h"
#include "pc/cp437.h"

namespace taviron {
namespace {

namespace fs = std::filesystem;

HANDLE OpenConsole(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

// A console key as the console reports it.
struct ConsoleKey {
  std::string_view word;  // as a key script names it
  WORD virtual_key;
  wchar_t character;
};

constexpr ConsoleKey kConsoleKeys[] = {
    {"Up", VK_UP, 0},     {"Down", VK_DOWN, 0},   {"Home", VK_HOME, 0},
    {"End", VK_END, 0},   {"Esc", VK_ESCAPE, 27}, {"Enter", VK_RETURN, 13},
    {"F2", VK_F1 + 1, 0}, {"3", '3', L'3'},       {"C", 'C', L'C'},
};

INPUT_RECORD KeyRecord(std::string_view word) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  for (const ConsoleKey& key : kConsoleKeys) {
    if (key.word != word) continue;
    record.Event.KeyEvent = {
        .bKeyDown = TRUE, .wRepeatCount = 1, .wVirtualKeyCode = key.virtual_key};
    record.Event.KeyEvent.uChar.UnicodeChar = key.character;
    return record;
  }
  ADD_FAILURE() << "no console key for " << word;
  return record;
}

void TypeKeys(std::string_view keys) {
  const HANDLE input = OpenConsole(L"CONIN$");
  std::istringstream words{std::string(keys)};
  for (std::string word; words >> word;) {
    const INPUT_RECORD record = KeyRecord(word);
    DWORD written = 0;
    WriteConsoleInputW(input, &record, 1, &written);
  }
  CloseHandle(input);
}

// The console window as it shows, row after row.
struct ConsoleWindow {
  int columns = 0;
  int rows = 0;
  std::vector<CHAR_INFO> cells;
};

// The console's cells in the rectangle, row after row.
ConsoleWindow ReadConsoleCells(HANDLE output, SMALL_RECT region) {
  ConsoleWindow window;
  window.columns = region.Right - region.Left + 1;
  window.rows = region.Bottom - region.Top + 1;
  window.cells.resize(static_cast<std::size_t>(window.columns * window.rows));
  ReadConsoleOutputW(output, window.cells.data(),
                     {static_cast<SHORT>(window.columns), static_cast<SHORT>(window.rows)}, {0, 0},
                     &region);
  return window;
}

// The active screen buffer's window, or the whole buffer.
enum class ReadBack : std::uint8_t { kWindow, kBuffer };

ConsoleWindow ReadConsoleWindow(ReadBack part = ReadBack::kWindow) {
  const HANDLE output = OpenConsole(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(output, &info);
  const SMALL_RECT buffer{0, 0, static_cast<SHORT>(info.dwSize.X - 1),
                          static_cast<SHORT>(info.dwSize.Y - 1)};
  ConsoleWindow window =
      ReadConsoleCells(output, part == ReadBack::kWindow ? info.srWindow : buffer);
  CloseHandle(output);
  return window;
}

// The console's window made this size, at the top left of a buffer as wide
// and as tall or taller.
void SizeConsole(int columns, int rows, int buffer_rows = 0) {
  const HANDLE output = OpenConsole(L"CONOUT$");
  const SMALL_RECT one_cell{0, 0, 0, 0};
  SetConsoleWindowInfo(output, TRUE, &one_cell);
  SetConsoleScreenBufferSize(
      output, {static_cast<SHORT>(columns), static_cast<SHORT>(std::max(rows, buffer_rows))});
  const SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
  SetConsoleWindowInfo(output, TRUE, &window);
  CloseHandle(output);
}

// The words of a key script, and "resize:COLUMNSxROWS": the active screen
// buffer and its window made that size and the resize reported, as a console
// reports the user's resize of its window.
constexpr std::string_view kResize = "resize:";

void TypeInput(std::string_view input_words) {
  std::istringstream words{std::string(input_words)};
  for (std::string word; words >> word;) {
    if (!word.starts_with(kResize)) {
      TypeKeys(word);
      continue;
    }
    const std::size_t by = word.find('x');
    const int columns = std::stoi(word.substr(kResize.size(), by - kResize.size()));
    const int rows = std::stoi(word.substr(by + 1));
    SizeConsole(columns, rows);
    INPUT_RECORD record{};
    record.EventType = WINDOW_BUFFER_SIZE_EVENT;
    record.Event.WindowBufferSizeEvent.dwSize = {static_cast<SHORT>(columns),
                                                 static_cast<SHORT>(rows)};
    const HANDLE input = OpenConsole(L"CONIN$");
    DWORD written = 0;
    WriteConsoleInputW(input, &record, 1, &written);
    CloseHandle(input);
  }
}

// The keys of the input words, for the in-memory host.
std::string KeyWords(std::string_view input_words) {
  std::istringstream words{std::string(input_words)};
  std::string keys;
  for (std::string word; words >> word;) {
    if (!word.starts_with(kResize)) keys += word + " ";
  }
  return keys;
}

// Types the ending input once the window was read back.
using EndingInput = std::function<void(const ConsoleWindow&)>;

void TypeEsc(const ConsoleWindow&) { TypeKeys("Esc"); }

// The Windows console host, typed at once the menu shows: the keys go in
// when the program first waits for input with none to take, and the console
// window is read back when it next does (every key was taken and shown), or
// at the end if it never does; then the ending input goes in. "None to take"
// means no key came for a moment: the console also queues records of its own
// (focus, its window's size), at times late, which the host reads and drops.
class ReadBackHost : public Host {
 public:
  ReadBackHost(Win32Host& console, std::string_view keys, EndingInput ending)
      : console_(console), keys_(keys), ending_(std::move(ending)) {}

  std::uint64_t Now() override { return console_.Now(); }
  void Present(const Machine& machine) override { console_.Present(machine); }
  WaitResult Wait(Machine& machine, std::optional<std::uint64_t> deadline) override {
    while (!window_ && !deadline) {
      const WaitResult result = console_.Wait(machine, console_.Now() + kQuietMilliseconds);
      if (result.kind != WaitResult::Kind::kDeadline) return result;
      if (typed_) {
        window_ = ReadConsoleWindow();
        ending_(*window_);
      } else {
        TypeInput(keys_);
        typed_ = true;
      }
    }
    return console_.Wait(machine, deadline);
  }
  void Finish(const Machine& machine, int exit_code) override {
    if (!window_) {
      console_.Present(machine);
      window_ = ReadConsoleWindow();
    }
    console_.Finish(machine, exit_code);
  }

  const std::optional<ConsoleWindow>& window() const { return window_; }

 private:
  static constexpr std::uint64_t kQuietMilliseconds = 30;

  Win32Host& console_;
  std::string_view keys_;
  EndingInput ending_;
  bool typed_ = false;
  std::optional<ConsoleWindow> window_;
};

class Win32ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("taviron-console-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  void WriteMenu(std::string_view name, std::string_view text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }

  // Runs the menu in the console with the keys typed once it shows; the
  // window as it showed after the last key, the exit code, and the machine
  // the in-memory host ended with for the same keys.
  struct Runs {
    ConsoleWindow window;
    int exit_code = -1;
    Machine expected;
  };
  Runs RunBoth(const std::string& argument, std::string_view keys,
               const EndingInput& ending = TypeEsc) {
    std::string reason;
    const std::unique_ptr<Win32Host> console = Win32Host::Open(reason);
    EXPECT_NE(console, nullptr) << reason;
    MachineConfig config = console->Config();
    config.arguments = {"TAVIRON.EXE", argument};
    config.current_directory = folder_.string();

    MemoryHost memory;
    ScriptSteps(memory, ParseKeyScript(KeyWords(keys), config.rows).steps);
    RunProgram(memory, config);

    const HANDLE input = OpenConsole(L"CONIN$");
    FlushConsoleInputBuffer(input);
    CloseHandle(input);
    ReadBackHost read_back(*console, keys, ending);
    const int exit_code = RunProgram(read_back, config);
    EXPECT_TRUE(read_back.window().has_value());
    return {read_back.window().value_or(ConsoleWindow{}), exit_code, memory.final_machine()};
  }

  fs::path folder_;
};

// The first row whose cells differ, as "row N:" and what the console and the
// machine show there, and how many rows differ; empty when none does. The
// window shows the machine's screen from its cell `at` on, blanks in the
// console's colours around it.
std::string Differences(const ConsoleWindow& window, const Machine& machine, COORD at,
                        WORD console_colours) {
  std::string first;
  int count = 0;
  for (int row = 0; row < window.rows; ++row) {
    std::string shown;
    std::string expected;
    bool same = true;
    for (int column = 0; column < window.columns; ++column) {
      const CHAR_INFO& cell = window.cells[static_cast<std::size_t>(row * window.columns + column)];
      const int screen_column = column - at.X;
      const int screen_row = row - at.Y;
      const bool on_screen = screen_column >= 0 && screen_column < kScreenColumns &&
                             screen_row >= 0 && screen_row <= machine.bios_rows_minus_one;
      const std::uint16_t pc = on_screen ? DisplayedCell(machine, screen_column, screen_row)
                                         : static_cast<std::uint16_t>(console_colours << 8 | ' ');
      const auto glyph = static_cast<wchar_t>(Cp437Glyph(static_cast<std::uint8_t>(pc)));
      const auto attribute = static_cast<WORD>((pc >> 8) & 0x7F);
      same = same && cell.Char.UnicodeChar == glyph && cell.Attributes == attribute;
      AppendUtf8(shown, cell.Char.UnicodeChar);
      AppendUtf8(expected, glyph);
    }
    if (same) continue;
    if (++count == 1) first = "row " + std::to_string(row) + ": " + shown + "\n    not " + expected;
  }
  return count == 0 ? "" : std::to_string(count) + " rows differ, first " + first;
}

// The window cell where the text starts, if it shows.
std::optional<COORD> FindText(const ConsoleWindow& window, std::wstring_view text) {
  for (int row = 0; row < window.rows; ++row) {
    std::wstring line;
    for (int column = 0; column < window.columns; ++column) {
      line +=
          window.cells[static_cast<std::size_t>(row * window.columns + column)].Char.UnicodeChar;
    }
    if (const std::size_t at = line.find(text); at != std::wstring::npos) {
      return COORD{static_cast<SHORT>(at), static_cast<SHORT>(row)};
    }
  }
  return std::nullopt;
}

// The mouse moved to the cell, its left button pressed and let go there.
void ClickAt(COORD cell) {
  const HANDLE input = OpenConsole(L"CONIN$");
  for (const auto& [buttons, flags] :
       {std::pair<DWORD, DWORD>{0, MOUSE_MOVED}, {FROM_LEFT_1ST_BUTTON_PRESSED, 0}, {0, 0}}) {
    INPUT_RECORD record{};
    record.EventType = MOUSE_EVENT;
    record.Event.MouseEvent.dwMousePosition = cell;
    record.Event.MouseEvent.dwButtonState = buttons;
    record.Event.MouseEvent.dwEventFlags = flags;
    DWORD written = 0;
    WriteConsoleInputW(input, &record, 1, &written);
  }
  CloseHandle(input);
}

// The active screen buffer's size, window, cursor and colours.
CONSOLE_SCREEN_BUFFER_INFO ActiveScreen() {
  const HANDLE output = OpenConsole(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(output, &info);
  CloseHandle(output);
  return info;
}

std::string Lines(int count) {
  std::string text = "Read-back menu\r\n";
  for (int line = 1; line <= count; ++line) text += "Entry number " + std::to_string(line) + "\r\n";
  return text;
}

// After every key sequence, on every screen height, the console shows what
// the in-memory host shows: each move repaints the old and the new
// highlighted line in place and leaves every other line as it was.
TEST_F(Win32ConsoleTest, WindowMatchesTheMachineAfterEveryKeySequence) {
  WriteMenu("LONG.MNU", Lines(18));
  WriteMenu("SHORT.MNU", Lines(5));
  const struct {
    const char* menu;
    const char* keys;
  } kCases[] = {
      {"LONG.MNU", "Down"},         {"LONG.MNU", "Down Down Down Up"},
      {"LONG.MNU", "End"},          {"LONG.MNU", "End Home"},
      {"LONG.MNU", "Up"},                                // from the first entry round to the last
      {"LONG.MNU", "End Down"},                          // from the last round to the first
      {"LONG.MNU", "Down Down C"},                       // a letter chooses the third entry
      {"SHORT.MNU", "Down End Up"}, {"SHORT.MNU", "3"},  // a digit chooses the third entry
      {"SHORT.MNU", "F2"},
  };
  for (const int rows : {25, 43, 50}) {
    SizeConsole(80, rows);
    for (const auto& c : kCases) {
      SCOPED_TRACE(testing::Message() << rows << " rows, " << c.menu << ": " << c.keys);
      const Runs runs = RunBoth(c.menu, c.keys);
      ASSERT_EQ(runs.window.rows, rows);
      ASSERT_EQ(runs.window.columns, 80);
      const std::string differences =
          Differences(runs.window, runs.expected, {0, 0}, ActiveScreen().wAttributes);
      EXPECT_TRUE(differences.empty()) << differences;
    }
  }
}

// A console larger than the screen shows it centred (the Windows default
// window is 120x30); a smaller one the part with the highlighted entry, after
// End and after Home. A click on an entry where it shows chooses it.
TEST_F(Win32ConsoleTest, CentredInALargerWindowFollowingTheHighlightInASmallerOne) {
  WriteMenu("LONG.MNU", Lines(18));
  const struct {
    int start_columns, start_rows;
    int columns, rows;  // of the window at the end
    const char* keys;
    const wchar_t* highlighted;
    const wchar_t* clicked;
    int chosen;
  } kCases[] = {
      {120, 30, 120, 30, "Down", L"\u25BAEntry number 2 ", L"Entry number 3 ", 3},
      {60, 20, 60, 20, "End", L"\u25BAEntry number 18", L"Entry number 15", 15},
      {60, 20, 60, 20, "End Home", L"\u25BAEntry number 1 ", L"Entry number 4 ", 4},
      {80, 25, 120, 30, "resize:120x30 Down", L"\u25BAEntry number 2 ", L"Entry number 3 ", 3},
      {80, 25, 60, 20, "End resize:60x20", L"\u25BAEntry number 18", L"Entry number 15", 15},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.start_columns << "x" << c.start_rows << ": " << c.keys);
    SizeConsole(c.start_columns, c.start_rows);
    const WORD colours = ActiveScreen().wAttributes;
    const Runs runs = RunBoth("LONG.MNU", c.keys, [&c](const ConsoleWindow& window) {
      const std::optional<COORD> entry = FindText(window, c.clicked);
      if (entry) ClickAt(*entry);
      TypeKeys("Esc");  // ends the run should the click miss
    });
    ASSERT_EQ(runs.window.columns, c.columns);
    ASSERT_EQ(runs.window.rows, c.rows);
    EXPECT_TRUE(FindText(runs.window, c.highlighted).has_value());
    EXPECT_EQ(runs.exit_code, c.chosen);
    if (c.columns >= kScreenColumns) {
      const std::string differences = Differences(runs.window, runs.expected, {20, 2}, colours);
      EXPECT_TRUE(differences.empty()) << differences;
    }
  }
  SizeConsole(80, 25);
}

// Where not even the highlighted line fits, one line says so; the keys work
// meanwhile.
TEST_F(Win32ConsoleTest, AConsoleTooSmallForALineSaysSo) {
  WriteMenu("WIDE.MNU",
            "Wide menu\r\n" + std::string(60, 'A') + "\r\n" + std::string(60, 'B') + "\r\n");
  SizeConsole(40, 5);
  const Runs runs = RunBoth("WIDE.MNU", "Down");
  const std::optional<COORD> line = FindText(runs.window, L"console too small: 40x5");
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->X, 0);
  EXPECT_EQ(line->Y, 0);
  EXPECT_EQ(runs.exit_code, 200);
  SizeConsole(80, 25);
}

// The user's screen: the console cleared and one line written on it.
void WriteUserScreen(std::wstring_view line) {
  const HANDLE output = OpenConsole(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(output, &info);
  DWORD written = 0;
  const auto cells = static_cast<DWORD>(info.dwSize.X * info.dwSize.Y);
  FillConsoleOutputCharacterW(output, L' ', cells, {0, 0}, &written);
  FillConsoleOutputAttribute(output, info.wAttributes, cells, {0, 0}, &written);
  SetConsoleCursorPosition(output, {0, 0});
  WriteConsoleW(output, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(output);
}

// The menu runs in a screen buffer of its own: afterwards the user's screen
// is as it was, the cursor where it was; the help text and the empty menu's
// line stay, written below what was there, with the cursor below them for
// the prompt.
TEST_F(Win32ConsoleTest, TheUsersScreenComesBackAndTheHelpTextStaysOnIt) {
  WriteMenu("LONG.MNU", Lines(18));
  WriteMenu("EMPTY.MNU", "A heading and empty entries\r\n\r\n\r\n");
  SizeConsole(80, 25, 300);
  const struct {
    const char* argument;
    int exit_code;
    const wchar_t* lasting;  // the last line below the user's line; none: nothing below it
  } kCases[] = {
      {"LONG.MNU", 200, nullptr},
      {"/?", 250, L"file if it is selected."},
      {"EMPTY.MNU", 0, L"Program error 2: No Menu Topics defined"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.argument);
    WriteUserScreen(L"Printed before the menu\r\n");
    EXPECT_EQ(RunBoth(c.argument, "Down").exit_code, c.exit_code);
    const ConsoleWindow after = ReadConsoleWindow(ReadBack::kBuffer);
    const std::optional<COORD> before = FindText(after, L"Printed before the menu");
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->Y, 0);
    EXPECT_FALSE(FindText(after, L"Read-back menu").has_value());
    const std::optional<COORD> lasting = c.lasting ? FindText(after, c.lasting) : std::nullopt;
    EXPECT_EQ(lasting.has_value(), c.lasting != nullptr);
    const SHORT last_row = lasting ? lasting->Y : before->Y;
    EXPECT_EQ(ActiveScreen().dwCursorPosition.X, 0);
    EXPECT_EQ(ActiveScreen().dwCursorPosition.Y, last_row + 1) << "the prompt follows below";
  }
  SizeConsole(80, 25);
}

// The console's input mode while the host is open and after it closed: the
// mouse takes Quick Edit's place, TAVIRON_NOMOUSE leaves Quick Edit on, and
// the mode the user had comes back at the end.
TEST(Win32ConsoleMode, QuickEditStaysOnWithoutTheMouse) {
  const HANDLE input = OpenConsole(L"CONIN$");
  DWORD found = 0;
  GetConsoleMode(input, &found);
  const DWORD user_mode = ENABLE_EXTENDED_FLAGS | ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE |
                          ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
  const struct {
    const wchar_t* no_mouse;
    DWORD set, cleared;
  } kCases[] = {
      {L"TAVIRON_NOMOUSE=", ENABLE_MOUSE_INPUT, ENABLE_QUICK_EDIT_MODE},
      {L"TAVIRON_NOMOUSE=1", ENABLE_QUICK_EDIT_MODE, ENABLE_MOUSE_INPUT},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.no_mouse);
    SetConsoleMode(input, user_mode);
    _wputenv(c.no_mouse);
    std::string reason;
    std::unique_ptr<Win32Host> console = Win32Host::Open(reason);
    ASSERT_NE(console, nullptr) << reason;
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    EXPECT_EQ(mode & (c.set | c.cleared), c.set);
    EXPECT_EQ(mode & (ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT), 0u) << "keys one by one";
    console.reset();
    GetConsoleMode(input, &mode);
    EXPECT_EQ(mode, user_mode);
  }
  _wputenv(L"TAVIRON_NOMOUSE=");
  SetConsoleMode(input, found);
  CloseHandle(input);
}

}  // namespace
}  // namespace taviron
