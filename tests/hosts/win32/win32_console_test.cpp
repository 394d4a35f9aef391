// The Windows console host in a real console (wine's, on a pseudo-terminal):
// keys go in as console input records, and the console window is read back
// cell for cell and colour for colour and compared with the screen the
// in-memory host shows for the same keys.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/program.h"
#include "hosts/memory/key_script.h"
#include "hosts/memory/memory_host.h"
#include "hosts/win32/win32_host.h"
#include "platform/cp437.h"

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

DWORD PendingInput() {
  const HANDLE input = OpenConsole(L"CONIN$");
  DWORD pending = 0;
  GetNumberOfConsoleInputEvents(input, &pending);
  CloseHandle(input);
  return pending;
}

// The console window as it shows, row after row.
struct ConsoleWindow {
  int columns = 0;
  int rows = 0;
  std::vector<CHAR_INFO> cells;
};

ConsoleWindow ReadConsoleWindow() {
  const HANDLE output = OpenConsole(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(output, &info);
  ConsoleWindow window;
  window.columns = info.srWindow.Right - info.srWindow.Left + 1;
  window.rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  window.cells.resize(static_cast<std::size_t>(window.columns * window.rows));
  SMALL_RECT region = info.srWindow;
  ReadConsoleOutputW(output, window.cells.data(),
                     {static_cast<SHORT>(window.columns), static_cast<SHORT>(window.rows)}, {0, 0},
                     &region);
  CloseHandle(output);
  return window;
}

// The console's buffer and window made this size, the window at the top left.
void SizeConsole(int columns, int rows) {
  const HANDLE output = OpenConsole(L"CONOUT$");
  const SMALL_RECT one_cell{0, 0, 0, 0};
  SetConsoleWindowInfo(output, TRUE, &one_cell);
  SetConsoleScreenBufferSize(output, {static_cast<SHORT>(columns), static_cast<SHORT>(rows)});
  const SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
  SetConsoleWindowInfo(output, TRUE, &window);
  CloseHandle(output);
}

// The Windows console host, typed at once the menu shows: the keys go in
// when the program first blocks for input, and the console window is read
// back when it next blocks with no input left (every key was taken and
// shown), or at the end if it never does; then Esc ends the run.
class ReadBackHost : public Host {
 public:
  ReadBackHost(Win32Host& console, std::string_view keys) : console_(console), keys_(keys) {}

  std::uint64_t Now() override { return console_.Now(); }
  void Present(const Machine& machine) override { console_.Present(machine); }
  WaitResult Wait(Machine& machine, std::optional<std::uint64_t> deadline) override {
    if (!window_ && !deadline && machine.keyboard.empty() && PendingInput() == 0) {
      if (typed_) {
        window_ = ReadConsoleWindow();
        TypeKeys("Esc");
      } else {
        TypeKeys(keys_);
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
  Win32Host& console_;
  std::string_view keys_;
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
  // window as it showed after the last key, and the machine the in-memory
  // host ended with for the same keys.
  struct Runs {
    ConsoleWindow window;
    Machine expected;
  };
  Runs RunBoth(const std::string& menu, std::string_view keys) {
    std::string reason;
    const std::unique_ptr<Win32Host> console = Win32Host::Open(reason);
    EXPECT_NE(console, nullptr) << reason;
    MachineConfig config = console->Config();
    config.arguments = {"TAVIRON.EXE", menu};
    config.current_directory = folder_.string();

    MemoryHost memory;
    ScriptSteps(memory, ParseKeyScript(keys, config.rows).steps);
    RunProgram(memory, config);

    const HANDLE input = OpenConsole(L"CONIN$");
    FlushConsoleInputBuffer(input);
    CloseHandle(input);
    ReadBackHost read_back(*console, keys);
    RunProgram(read_back, config);
    EXPECT_TRUE(read_back.window().has_value());
    return {read_back.window().value_or(ConsoleWindow{}), memory.final_machine()};
  }

  fs::path folder_;
};

// The first row whose cells differ, as "row N:" and what the console and the
// machine show there, and how many rows differ; empty when none does.
std::string Differences(const ConsoleWindow& window, const Machine& machine) {
  std::string first;
  int count = 0;
  for (int row = 0; row < window.rows; ++row) {
    std::string shown;
    std::string expected;
    bool same = true;
    for (int column = 0; column < window.columns; ++column) {
      const CHAR_INFO& cell = window.cells[static_cast<std::size_t>(row * window.columns + column)];
      const std::uint16_t pc = DisplayedCell(machine, column, row);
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
      const std::string differences = Differences(runs.window, runs.expected);
      EXPECT_TRUE(differences.empty()) << differences;
    }
  }
}

}  // namespace
}  // namespace taviron
