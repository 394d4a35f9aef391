#include "hosts/win32/win32_host.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "hosts/win32/win32_events.h"
#include "platform/cp437_utf16.h"
#include "platform/host_rules.h"

namespace taviron {

struct Win32Console {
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
  HANDLE break_event = nullptr;  // set by Ctrl-C and Ctrl-Break; wakes a wait
};

namespace {

// Ctrl-C and Ctrl-Break come as signals to a handler on a thread of the
// console's own, which is handed no context: it finds the open host's break
// event here, and sets it for the waiting program.
std::atomic<HANDLE> g_break_event{nullptr};

BOOL WINAPI OnWin32Control(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (const HANDLE wake = g_break_event.load()) SetEvent(wake);
  return TRUE;
}

HANDLE OpenWin32Device(const wchar_t* name) {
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

void ReadWindow(Win32Console& win32) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(win32.output, &info)) return;
  win32.origin = {info.srWindow.Left, info.srWindow.Top};
  win32.window_columns = info.srWindow.Right - info.srWindow.Left + 1;
  win32.window_rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  win32.window_cleared = false;
}

void FillWindow(Win32Console& win32) {
  for (int row = 0; row < win32.window_rows; ++row) {
    const COORD at{win32.origin.X, static_cast<SHORT>(win32.origin.Y + row)};
    const auto columns = static_cast<DWORD>(win32.window_columns);
    DWORD written = 0;
    FillConsoleOutputCharacterW(win32.output, L' ', columns, at, &written);
    FillConsoleOutputAttribute(win32.output, win32.saved_attributes, columns, at, &written);
  }
  win32.window_cleared = true;
  win32.shown.clear();
}

// A PC cell as a console cell, by the run's font: a wide character's two
// cells as the console's leading and trailing halves of it.
CHAR_INFO Cell(const FontTable& font, std::uint16_t pc_cell, std::uint16_t before) {
  const auto code = static_cast<std::uint8_t>(pc_cell);
  const bool right_half = font.right_half != 0 && code == font.right_half;
  char32_t character = font.characters[right_half ? static_cast<std::uint8_t>(before) : code];
  if (character > 0xFFFF) character = U'?';  // beyond one UTF-16 unit
  CHAR_INFO cell{};
  cell.Char.UnicodeChar = static_cast<WCHAR>(character);
  cell.Attributes =
      static_cast<WORD>((pc_cell >> 8) & 0x7F);  // bit 7 would brighten the background
  if (font.wide[code]) cell.Attributes |= COMMON_LVB_LEADING_BYTE;
  if (right_half) cell.Attributes |= COMMON_LVB_TRAILING_BYTE;
  return cell;
}

bool SameCell(const CHAR_INFO& a, const CHAR_INFO& b) {
  return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

// The machine's displayed page as console cells, clipped to the window.
std::vector<CHAR_INFO> MachineCells(const Machine& machine, int columns, int rows) {
  std::vector<std::uint16_t> screen(static_cast<std::size_t>(rows * kScreenColumns));
  CopyDisplayedCells(machine, screen);
  const FontTable& font = DisplayedFont(machine);
  std::vector<CHAR_INFO> cells;
  cells.reserve(static_cast<std::size_t>(columns * rows));
  for (int row = 0; row < rows; ++row) {
    const auto line =
        std::span(screen).subspan(static_cast<std::size_t>(row * kScreenColumns), columns);
    ReplaceLoneHalves(font, line);
    for (int column = 0; column < columns; ++column) {
      const std::uint16_t before = column > 0 ? line[column - 1] : 0;
      cells.push_back(Cell(font, line[static_cast<std::size_t>(column)], before));
    }
  }
  return cells;
}

// Paints the rows from the first to the last that changed since the last paint.
void PaintCells(Win32Console& win32, std::vector<CHAR_INFO> cells, int columns, int rows) {
  int first = rows;
  int last = -1;
  for (int row = 0; row < rows; ++row) {
    const auto begin = cells.begin() + row * columns;
    const bool same =
        win32.shown.size() == cells.size() &&
        std::equal(begin, begin + columns, win32.shown.begin() + row * columns, SameCell);
    if (same) continue;
    first = std::min(first, row);
    last = row;
  }
  if (last >= 0) {
    SMALL_RECT region{win32.origin.X, static_cast<SHORT>(win32.origin.Y + first),
                      static_cast<SHORT>(win32.origin.X + columns - 1),
                      static_cast<SHORT>(win32.origin.Y + last)};
    WriteConsoleOutputW(win32.output, cells.data() + first * columns,
                        {static_cast<SHORT>(columns), static_cast<SHORT>(rows)},
                        {0, static_cast<SHORT>(first)}, &region);
  }
  win32.shown = std::move(cells);
}

// The BIOS cursor shape as the console's cursor, unless hidden: its height
// as a share of the cell.
CONSOLE_CURSOR_INFO CursorShape(const Machine& machine) {
  if (CursorHidden(machine)) return {1, FALSE};
  const int top = machine.cursor_top;
  const int bottom = machine.cursor_bottom;
  const int cell_lines = bottom < 8 ? 8 : 16;
  const int percent = std::clamp((bottom - top + 1) * 100 / cell_lines, 1, 100);
  return {static_cast<DWORD>(percent), TRUE};
}

void PlaceCursor(Win32Console& win32, const Machine& machine, int columns, int rows) {
  CONSOLE_CURSOR_INFO shape = CursorShape(machine);
  if (machine.cursor_column >= columns || machine.cursor_row >= rows) shape.bVisible = FALSE;
  if (shape.bVisible) {
    SetConsoleCursorPosition(win32.output,
                             {static_cast<SHORT>(win32.origin.X + machine.cursor_column),
                              static_cast<SHORT>(win32.origin.Y + machine.cursor_row)});
  }
  if (shape.dwSize != win32.shown_cursor.dwSize || shape.bVisible != win32.shown_cursor.bVisible) {
    SetConsoleCursorInfo(win32.output, &shape);
    win32.shown_cursor = shape;
  }
}

void Paint(Win32Console& win32, const Machine& machine) {
  if (!win32.window_cleared) FillWindow(win32);
  const int columns = std::min(kScreenColumns, win32.window_columns);
  const int rows = std::min(ScreenRowsOf(machine), win32.window_rows);
  if (columns <= 0 || rows <= 0) return;
  PaintCells(win32, MachineCells(machine, columns, rows), columns, rows);
  PlaceCursor(win32, machine, columns, rows);
}

bool DeliverKey(Machine& machine, const KEY_EVENT_RECORD& event) {
  const PcKeyInput input = TranslateKeyRecord(
      {event.bKeyDown != FALSE, event.wRepeatCount, event.wVirtualKeyCode, event.wVirtualScanCode,
       static_cast<char16_t>(event.uChar.UnicodeChar), event.dwControlKeyState});
  if (input.kind == PcKeyInput::Kind::kBreak) SignalBreak(machine);
  for (int i = 0; i < input.count; ++i) PushKey(machine, input.key);
  return input.kind != PcKeyInput::Kind::kNone;
}

// The console reports the cell the user points at: the PC pointer goes there.
bool DeliverMouse(const Win32Console& win32, Machine& machine, const MOUSE_EVENT_RECORD& event) {
  const PcMouseInput input = TranslateMouseRecord(
      {event.dwMousePosition.X, event.dwMousePosition.Y, event.dwButtonState, event.dwEventFlags},
      win32.origin.X, win32.origin.Y);
  if (input.wheel_key) {
    PushKey(machine, *input.wheel_key);
    return true;
  }
  PointMouseAt(machine, input.column, input.row);
  if (input.buttons != machine.mouse_buttons) SetMouseButtons(machine, input.buttons);
  return true;
}

// One input record into the machine; true when the machine got something.
bool DeliverRecord(Win32Console& win32, Machine& machine, const INPUT_RECORD& record) {
  switch (record.EventType) {
    case KEY_EVENT:
      return DeliverKey(machine, record.Event.KeyEvent);
    case MOUSE_EVENT:
      return win32.mouse && DeliverMouse(win32, machine, record.Event.MouseEvent);
    case WINDOW_BUFFER_SIZE_EVENT:
      ReadWindow(win32);
      Paint(win32, machine);
      return false;
    default:
      return false;
  }
}

bool DeliverPendingRecord(Win32Console& win32, Machine& machine) {
  DWORD pending = 0;
  if (!GetNumberOfConsoleInputEvents(win32.input, &pending) || pending == 0) return false;
  INPUT_RECORD record;
  DWORD read = 0;
  if (!ReadConsoleInputW(win32.input, &record, 1, &read) || read != 1) return false;
  return DeliverRecord(win32, machine, record);
}

bool StandardErrorIsConsole() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

// A UTF-8 line on standard error: as characters on a console, as bytes into a
// file or pipe.
void WriteStandardError(const std::string& line) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD written = 0;
  if (error == INVALID_HANDLE_VALUE || error == nullptr) return;
  if (!StandardErrorIsConsole()) {
    WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    return;
  }
  const int size = static_cast<int>(line.size());
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  const int units = MultiByteToWideChar(CP_UTF8, 0, line.data(), size, wide.data(), size);
  WriteConsoleW(error, wide.data(), static_cast<DWORD>(std::max(units, 0)), &written, nullptr);
}

void Restore(Win32Console& win32) {
  if (win32.restored) return;
  win32.restored = true;
  SetConsoleMode(win32.input, win32.saved_input_mode);
  SetConsoleCursorInfo(win32.output, &win32.saved_cursor);
  SetConsoleTextAttribute(win32.output, win32.saved_attributes);
  SetConsoleCtrlHandler(OnWin32Control, FALSE);
  g_break_event = nullptr;
  CloseHandle(win32.break_event);
  CloseHandle(win32.input);
  CloseHandle(win32.output);
}

// Ctrl-C or Ctrl-Break came since the last look.
bool BreakRaised(const Win32Console& win32) {
  return WaitForSingleObject(win32.break_event, 0) == WAIT_OBJECT_0;
}

WaitResult DeliverBreak(Machine& machine) {
  SignalBreak(machine);
  return WaitResult::Input();
}

}  // namespace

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

std::unique_ptr<Win32Host> Win32Host::Open(std::string& reason) {
  auto win32 = std::make_unique<Win32Console>();
  win32->input = OpenWin32Device(L"CONIN$");
  win32->output = OpenWin32Device(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (win32->input == INVALID_HANDLE_VALUE || win32->output == INVALID_HANDLE_VALUE ||
      !GetConsoleMode(win32->input, &win32->saved_input_mode) ||
      !GetConsoleScreenBufferInfo(win32->output, &info)) {
    if (win32->input != INVALID_HANDLE_VALUE) CloseHandle(win32->input);
    if (win32->output != INVALID_HANDLE_VALUE) CloseHandle(win32->output);
    reason = "no console to show the menu in";
    return nullptr;
  }
  GetConsoleCursorInfo(win32->output, &win32->saved_cursor);
  win32->shown_cursor = win32->saved_cursor;
  win32->saved_attributes = info.wAttributes;
  ReadWindow(*win32);
  win32->start_cursor = {static_cast<SHORT>(info.dwCursorPosition.X - win32->origin.X),
                         static_cast<SHORT>(info.dwCursorPosition.Y - win32->origin.Y)};
  win32->mouse = !EnvironmentSet(L"TAVIRON_NOMOUSE");
  DWORD mode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;  // no line editing, no Ctrl-C signal
  if (win32->mouse) mode |= ENABLE_MOUSE_INPUT;
  SetConsoleMode(win32->input, mode);
  win32->break_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  g_break_event = win32->break_event;
  SetConsoleCtrlHandler(OnWin32Control, TRUE);
  return std::unique_ptr<Win32Host>(new Win32Host(std::move(win32)));
}

Win32Host::Win32Host(std::unique_ptr<Win32Console> win32) : win32_(std::move(win32)) {}

Win32Host::~Win32Host() { Restore(*win32_); }

MachineConfig Win32Host::Config() const {
  MachineConfig config = ScreenMachineConfig(ScreenRowsFor(win32_->window_rows),
                                             !EnvironmentSet(L"NO_COLOR"), win32_->mouse);
  config.start_attribute = static_cast<std::uint8_t>(win32_->saved_attributes & 0x7F);
  config.cursor_column = static_cast<std::uint8_t>(std::clamp(win32_->start_cursor.X + 1, 1, 80));
  config.cursor_row = static_cast<std::uint8_t>(
      std::clamp(win32_->start_cursor.Y + 1, 1, static_cast<int>(config.rows)));
  config.arguments = CommandLineArguments();
  config.environment = EnvironmentEntries();
  return config;
}

std::uint64_t Win32Host::Now() { return GetTickCount64(); }

void Win32Host::Present(const Machine& machine) { Paint(*win32_, machine); }

WaitResult Win32Host::Wait(Machine& machine, std::optional<std::uint64_t> deadline) {
  Win32Console& win32 = *win32_;
  for (;;) {
    if (BreakRaised(win32)) return DeliverBreak(machine);
    if (DeliverPendingRecord(win32, machine)) return WaitResult::Input();
    DWORD pending = 0;
    GetNumberOfConsoleInputEvents(win32.input, &pending);
    if (pending > 0) continue;
    DWORD timeout = INFINITE;
    if (deadline) {
      const std::uint64_t now = Now();
      if (now >= *deadline) return WaitResult::Deadline();
      timeout = static_cast<DWORD>(std::min<std::uint64_t>(*deadline - now, INFINITE - 1));
    }
    // A console that can no longer be waited on ends the program as Ctrl-Break
    // would, instead of leaving it polling a dead input forever.
    const HANDLE handles[2] = {win32.input, win32.break_event};
    const DWORD woke = WaitForMultipleObjects(2, handles, FALSE, timeout);
    if (woke == WAIT_OBJECT_0 + 1 || woke == WAIT_FAILED) return DeliverBreak(machine);
  }
}

// The last screen stays as the program left it; the prompt follows at the
// program's cursor.
void Win32Host::Finish(const Machine& machine, int) {
  Win32Console& win32 = *win32_;
  Paint(win32, machine);
  const int column = std::min<int>(machine.cursor_column, win32.window_columns - 1);
  const int row = std::min<int>(machine.cursor_row, win32.window_rows - 1);
  SetConsoleCursorPosition(win32.output, {static_cast<SHORT>(win32.origin.X + column),
                                          static_cast<SHORT>(win32.origin.Y + row)});
  Restore(win32);
  for (const std::string& line : win32.fatal_reports) WriteStandardError(line);
  win32.fatal_reports.clear();
}

// A standard error that is no console (a file, a pipe to a log) gets the line
// at once, while the error screen still waits for its key; the console gets
// it once the program's screen is left below the prompt.
void Win32Host::ReportFatalError(std::string_view title, std::string_view detail) {
  const std::string line = FatalReportLine("TAVIRON", title, detail) + "\r\n";
  if (StandardErrorIsConsole()) {
    win32_->fatal_reports.push_back(line);
  } else {
    WriteStandardError(line);
  }
}

}  // namespace taviron
