#include "hosts/win32/win32_host.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/win32/win32_events.h"
#include "platform/cp437.h"
#include "platform/cp437_utf16.h"

namespace taviron {

struct WindowsConsoleHost::Console {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  DWORD saved_input_mode = 0;
  CONSOLE_CURSOR_INFO saved_cursor{};
  WORD saved_attributes = 0x07;
  COORD origin{};  // the window's top left cell in the buffer
  int window_columns = 80;
  int window_rows = 25;
  COORD start_cursor{};  // relative to the window
  bool mouse = true;
  bool restored = false;
  bool window_cleared = false;
  std::vector<CHAR_INFO> shown;            // cells as last painted, for painting changes only
  std::vector<std::string> fatal_reports;  // UTF-8 lines for standard error
  CONSOLE_CURSOR_INFO shown_cursor{};
  MouseTracker mouse_tracker;
};

namespace {

constexpr int kCellBytes = 2;

// Ctrl-C and Ctrl-Break raised as signals by the console, handed from the
// console's handler thread to the waiting program.
struct BreakSignal {
  std::atomic<bool> raised{false};
  HANDLE wake = nullptr;
};

BreakSignal g_break;

BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  g_break.raised = true;
  if (g_break.wake) SetEvent(g_break.wake);
  return TRUE;
}

HANDLE OpenConsoleDevice(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

bool EnvironmentSet(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value != nullptr && *value != 0;
}

std::string Cp437(const wchar_t* text) {
  const std::u16string units(text, text + wcslen(text));
  return Cp437FromUtf16(units);
}

void ReadWindow(WindowsConsoleHost::Console& console) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(console.output, &info)) return;
  console.origin = {info.srWindow.Left, info.srWindow.Top};
  console.window_columns = info.srWindow.Right - info.srWindow.Left + 1;
  console.window_rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  console.window_cleared = false;
}

void FillWindow(WindowsConsoleHost::Console& console) {
  for (int row = 0; row < console.window_rows; ++row) {
    const COORD at{console.origin.X, static_cast<SHORT>(console.origin.Y + row)};
    const auto columns = static_cast<DWORD>(console.window_columns);
    DWORD written = 0;
    FillConsoleOutputCharacterW(console.output, L' ', columns, at, &written);
    FillConsoleOutputAttribute(console.output, console.saved_attributes, columns, at, &written);
  }
  console.window_cleared = true;
  console.shown.clear();
}

CHAR_INFO Cell(std::uint8_t character, std::uint8_t attribute) {
  CHAR_INFO cell{};
  cell.Char.UnicodeChar = static_cast<WCHAR>(Cp437Glyph(character));
  cell.Attributes = attribute & 0x7F;  // no blinking here: bit 7 would brighten the background
  return cell;
}

bool SameCell(const CHAR_INFO& a, const CHAR_INFO& b) {
  return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

// The machine's displayed page as console cells, clipped to the window.
std::vector<CHAR_INFO> MachineCells(int columns, int rows) {
  std::vector<std::uint8_t> page(static_cast<std::size_t>(kScreenColumns * rows * kCellBytes));
  CopyFromVideo(DisplayedSegment(), 0, page.data(), static_cast<std::uint32_t>(page.size()));
  std::vector<CHAR_INFO> cells;
  cells.reserve(static_cast<std::size_t>(columns * rows));
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const std::size_t at = static_cast<std::size_t>((row * kScreenColumns + column) * kCellBytes);
      cells.push_back(Cell(page[at], page[at + 1]));
    }
  }
  return cells;
}

// Paints the rows from the first to the last that changed since the last paint.
void PaintCells(WindowsConsoleHost::Console& console, std::vector<CHAR_INFO> cells, int columns,
                int rows) {
  int first = rows;
  int last = -1;
  for (int row = 0; row < rows; ++row) {
    const auto begin = cells.begin() + row * columns;
    const bool same =
        console.shown.size() == cells.size() &&
        std::equal(begin, begin + columns, console.shown.begin() + row * columns, SameCell);
    if (same) continue;
    first = std::min(first, row);
    last = row;
  }
  if (last >= 0) {
    SMALL_RECT region{console.origin.X, static_cast<SHORT>(console.origin.Y + first),
                      static_cast<SHORT>(console.origin.X + columns - 1),
                      static_cast<SHORT>(console.origin.Y + last)};
    WriteConsoleOutputW(console.output, cells.data() + first * columns,
                        {static_cast<SHORT>(columns), static_cast<SHORT>(rows)},
                        {0, static_cast<SHORT>(first)}, &region);
  }
  console.shown = std::move(cells);
}

// The BIOS cursor shape as the console's cursor: hidden when the start line
// has bit 5 set or lies below the end line; its height as a share of the cell.
CONSOLE_CURSOR_INFO CursorShape(const Machine& machine) {
  const int top = machine.cursor_top;
  const int bottom = machine.cursor_bottom;
  if ((top & 0x20) != 0 || top > bottom) return {1, FALSE};
  const int cell_lines = bottom < 8 ? 8 : 16;
  const int percent = std::clamp((bottom - top + 1) * 100 / cell_lines, 1, 100);
  return {static_cast<DWORD>(percent), TRUE};
}

void PlaceCursor(WindowsConsoleHost::Console& console, const Machine& machine, int columns,
                 int rows) {
  CONSOLE_CURSOR_INFO shape = CursorShape(machine);
  if (machine.cursor_column >= columns || machine.cursor_row >= rows) shape.bVisible = FALSE;
  if (shape.bVisible) {
    SetConsoleCursorPosition(console.output,
                             {static_cast<SHORT>(console.origin.X + machine.cursor_column),
                              static_cast<SHORT>(console.origin.Y + machine.cursor_row)});
  }
  if (shape.dwSize != console.shown_cursor.dwSize ||
      shape.bVisible != console.shown_cursor.bVisible) {
    SetConsoleCursorInfo(console.output, &shape);
    console.shown_cursor = shape;
  }
}

void Paint(WindowsConsoleHost::Console& console, const Machine& machine) {
  if (!console.window_cleared) FillWindow(console);
  const int columns = std::min(kScreenColumns, console.window_columns);
  const int rows = std::min(machine.bios_rows_minus_one + 1, console.window_rows);
  if (columns <= 0 || rows <= 0) return;
  PaintCells(console, MachineCells(columns, rows), columns, rows);
  PlaceCursor(console, machine, columns, rows);
}

bool DeliverKey(const KEY_EVENT_RECORD& event) {
  const PcKeyInput input = TranslateKeyRecord(
      {event.bKeyDown != FALSE, event.wRepeatCount, event.wVirtualKeyCode, event.wVirtualScanCode,
       static_cast<char16_t>(event.uChar.UnicodeChar), event.dwControlKeyState});
  if (input.kind == PcKeyInput::Kind::kBreak) SignalBreak();
  for (int i = 0; i < input.count; ++i) PushKey(input.key);
  return input.kind != PcKeyInput::Kind::kNone;
}

bool DeliverMouse(WindowsConsoleHost::Console& console, const Machine& machine,
                  const MOUSE_EVENT_RECORD& event) {
  const PcMouseInput input = TrackMouseRecord(
      console.mouse_tracker,
      {event.dwMousePosition.X, event.dwMousePosition.Y, event.dwButtonState, event.dwEventFlags});
  bool acted = false;
  if (input.wheel_key) {
    PushKey(*input.wheel_key);
    acted = true;
  }
  if (input.dx_pixels != 0 || input.dy_pixels != 0) {
    MoveMouse(input.dx_pixels, input.dy_pixels);
    acted = true;
  }
  if (!input.wheel_key && input.buttons != machine.mouse_buttons) {
    SetMouseButtons(input.buttons);
    acted = true;
  }
  return acted;
}

// One input record into the machine; true when the machine got something.
bool DeliverRecord(WindowsConsoleHost::Console& console, Machine& machine,
                   const INPUT_RECORD& record) {
  switch (record.EventType) {
    case KEY_EVENT:
      return DeliverKey(record.Event.KeyEvent);
    case MOUSE_EVENT:
      return console.mouse && DeliverMouse(console, machine, record.Event.MouseEvent);
    case WINDOW_BUFFER_SIZE_EVENT:
      ReadWindow(console);
      Paint(console, machine);
      return false;
    default:
      return false;
  }
}

bool DeliverPendingRecord(WindowsConsoleHost::Console& console, Machine& machine) {
  DWORD pending = 0;
  if (!GetNumberOfConsoleInputEvents(console.input, &pending) || pending == 0) return false;
  INPUT_RECORD record;
  DWORD read = 0;
  if (!ReadConsoleInputW(console.input, &record, 1, &read) || read != 1) return false;
  return DeliverRecord(console, machine, record);
}

int TextRows(int window_rows) {
  if (window_rows >= 50) return 50;
  if (window_rows >= 43) return 43;
  return 25;
}

std::vector<std::string> CommandLineArguments() {
  std::vector<std::string> arguments;
  wchar_t module[MAX_PATH + 1] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  arguments.push_back(Cp437(module));
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; words != nullptr && i < count; ++i) arguments.push_back(Cp437(words[i]));
  LocalFree(words);
  return arguments;
}

std::vector<std::string> EnvironmentEntries() {
  std::vector<std::string> entries;
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* entry = block; entry != nullptr && *entry != 0; entry += wcslen(entry) + 1) {
    if (*entry != L'=') entries.push_back(Cp437(entry));  // "=C:" entries are cmd's own
  }
  FreeEnvironmentStringsW(block);
  return entries;
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A UTF-8 line on standard error: as characters on a console, as bytes into a
// file or pipe.
void WriteStandardError(const std::string& line) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  DWORD written = 0;
  if (error == INVALID_HANDLE_VALUE || error == nullptr) return;
  if (!GetConsoleMode(error, &mode)) {
    WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    return;
  }
  const int size = static_cast<int>(line.size());
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  const int units = MultiByteToWideChar(CP_UTF8, 0, line.data(), size, wide.data(), size);
  WriteConsoleW(error, wide.data(), static_cast<DWORD>(std::max(units, 0)), &written, nullptr);
}

void Restore(WindowsConsoleHost::Console& console) {
  if (console.restored) return;
  console.restored = true;
  SetConsoleMode(console.input, console.saved_input_mode);
  SetConsoleCursorInfo(console.output, &console.saved_cursor);
  SetConsoleTextAttribute(console.output, console.saved_attributes);
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  CloseHandle(console.input);
  CloseHandle(console.output);
}

}  // namespace

std::unique_ptr<WindowsConsoleHost> WindowsConsoleHost::Open(std::string& reason) {
  auto console = std::make_unique<Console>();
  console->input = OpenConsoleDevice(L"CONIN$");
  console->output = OpenConsoleDevice(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (console->input == INVALID_HANDLE_VALUE || console->output == INVALID_HANDLE_VALUE ||
      !GetConsoleMode(console->input, &console->saved_input_mode) ||
      !GetConsoleScreenBufferInfo(console->output, &info)) {
    if (console->input != INVALID_HANDLE_VALUE) CloseHandle(console->input);
    if (console->output != INVALID_HANDLE_VALUE) CloseHandle(console->output);
    reason = "no console to show the menu in";
    return nullptr;
  }
  GetConsoleCursorInfo(console->output, &console->saved_cursor);
  console->shown_cursor = console->saved_cursor;
  console->saved_attributes = info.wAttributes;
  ReadWindow(*console);
  console->start_cursor = {static_cast<SHORT>(info.dwCursorPosition.X - console->origin.X),
                           static_cast<SHORT>(info.dwCursorPosition.Y - console->origin.Y)};
  console->mouse = !EnvironmentSet(L"TAVIRON_NOMOUSE");
  DWORD mode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;  // no line editing, no Ctrl-C signal
  if (console->mouse) mode |= ENABLE_MOUSE_INPUT;
  SetConsoleMode(console->input, mode);
  if (g_break.wake == nullptr) g_break.wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  g_break.raised = false;
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  return std::unique_ptr<WindowsConsoleHost>(new WindowsConsoleHost(std::move(console)));
}

WindowsConsoleHost::WindowsConsoleHost(std::unique_ptr<Console> console)
    : console_(std::move(console)) {}

WindowsConsoleHost::~WindowsConsoleHost() { Restore(*console_); }

MachineConfig WindowsConsoleHost::Config() const {
  MachineConfig config;
  config.adapter = Adapter::kVga;
  config.video_mode = EnvironmentSet(L"NO_COLOR") ? 2 : 3;
  config.rows = static_cast<std::uint8_t>(TextRows(console_->window_rows));
  config.start_attribute = static_cast<std::uint8_t>(console_->saved_attributes & 0x7F);
  config.cursor_column = static_cast<std::uint8_t>(std::clamp(console_->start_cursor.X + 1, 1, 80));
  config.cursor_row = static_cast<std::uint8_t>(
      std::clamp(console_->start_cursor.Y + 1, 1, static_cast<int>(config.rows)));
  config.mouse_vector_set = console_->mouse;
  config.mouse_driver_answers = console_->mouse;
  config.arguments = CommandLineArguments();
  config.environment = EnvironmentEntries();
  return config;
}

std::uint64_t WindowsConsoleHost::Now() { return GetTickCount64(); }

void WindowsConsoleHost::Present(const Machine& machine) { Paint(*console_, machine); }

void WindowsConsoleHost::Wait(Machine& machine, std::optional<std::uint64_t> deadline) {
  Console& console = *console_;
  for (;;) {
    if (g_break.raised.exchange(false)) return SignalBreak();
    if (DeliverPendingRecord(console, machine)) return;
    DWORD pending = 0;
    GetNumberOfConsoleInputEvents(console.input, &pending);
    if (pending > 0) continue;
    DWORD timeout = INFINITE;
    if (deadline) {
      const std::uint64_t now = Now();
      if (now >= *deadline) return;
      timeout = static_cast<DWORD>(std::min<std::uint64_t>(*deadline - now, INFINITE - 1));
    }
    // A console that can no longer be waited on ends the program as Ctrl-Break
    // would, instead of leaving it polling a dead input forever.
    const HANDLE handles[2] = {console.input, g_break.wake};
    if (WaitForMultipleObjects(2, handles, FALSE, timeout) == WAIT_FAILED) return SignalBreak();
  }
}

// The last screen stays as the program left it; the prompt follows at the
// program's cursor.
void WindowsConsoleHost::Finish(const Machine& machine, int) {
  Console& console = *console_;
  Paint(console, machine);
  const int column = std::min<int>(machine.cursor_column, console.window_columns - 1);
  const int row = std::min<int>(machine.cursor_row, console.window_rows - 1);
  SetConsoleCursorPosition(console.output, {static_cast<SHORT>(console.origin.X + column),
                                            static_cast<SHORT>(console.origin.Y + row)});
  Restore(console);
  for (const std::string& line : console.fatal_reports) WriteStandardError(line);
  console.fatal_reports.clear();
}

void WindowsConsoleHost::ReportFatalError(std::string_view title, std::string_view detail) {
  std::string line = "TAVIRON: " + VisibleText(TrimBlanks(title));
  if (!TrimBlanks(detail).empty()) line += ": " + VisibleText(TrimBlanks(detail));
  console_->fatal_reports.push_back(line + "\r\n");
}

}  // namespace taviron
