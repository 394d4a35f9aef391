#include "hosts/win32/win32_host.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "hosts/win32/win32_console.h"
#include "hosts/win32/win32_events.h"
#include "hosts/win32/win32_paint.h"
#include "seam/host_rules.h"

namespace taviron {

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

// Text the system gave, as the host's text: UTF-8.
std::string Utf8(const wchar_t* text) {
  const int length = static_cast<int>(wcslen(text));
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(std::max(size, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), size, nullptr, nullptr);
  return bytes;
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
      {event.dwMousePosition.X - win32.origin.X, event.dwMousePosition.Y - win32.origin.Y,
       event.dwButtonState, event.dwEventFlags},
      win32.placement);
  if (input.wheel_key) {
    PushKey(machine, *input.wheel_key);
    return true;
  }
  if (input.cell) PointMouseAt(machine, input.cell->column, input.cell->row);
  if (input.buttons != MouseButtons(machine)) SetMouseButtons(machine, input.buttons);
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

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

bool StandardErrorIsConsole() { return IsConsole(GetStdHandle(STD_ERROR_HANDLE)); }

// UTF-8 text as characters on a console.
void WriteConsoleText(HANDLE console, std::string_view text) {
  const int size = static_cast<int>(text.size());
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), size);
  DWORD written = 0;
  WriteConsoleW(console, wide.data(), static_cast<DWORD>(std::max(units, 0)), &written, nullptr);
}

// A UTF-8 line on standard error: as characters on a console, as bytes into a
// file or pipe.
void WriteStandardError(const std::string& line) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error == INVALID_HANDLE_VALUE || error == nullptr) return;
  if (StandardErrorIsConsole()) {
    WriteConsoleText(error, line);
    return;
  }
  DWORD written = 0;
  WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// The user's screen buffer shown again instead of the menu's.
void ShowUserScreen(Win32Console& win32) {
  if (win32.output == win32.user_screen) return;
  SetConsoleActiveScreenBuffer(win32.user_screen);
  CloseHandle(win32.output);
  win32.output = win32.user_screen;
}

// The user's screen buffer shown again, with its modes, cursor and colours.
void Restore(Win32Console& win32) {
  if (win32.restored) return;
  win32.restored = true;
  SetConsoleMode(win32.input, win32.saved_input_mode);
  ShowUserScreen(win32);
  SetConsoleCursorInfo(win32.user_screen, &win32.saved_cursor);
  SetConsoleTextAttribute(win32.user_screen, win32.saved_attributes);
  SetConsoleCtrlHandler(OnWin32Control, FALSE);
  g_break_event = nullptr;
  CloseHandle(win32.break_event);
  CloseHandle(win32.input);
  CloseHandle(win32.user_screen);
}

// The menu's own screen buffer, as large as the user's window, shown instead
// of the user's, so that the user's screen is there again after the menu;
// the user's buffer itself where the console makes none.
HANDLE OpenMenuScreen(const Win32Console& win32) {
  const HANDLE screen =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (screen == INVALID_HANDLE_VALUE) return win32.user_screen;
  // The window never larger than the buffer: made small, the buffer sized,
  // the window made as large as the buffer.
  const SMALL_RECT one_cell{0, 0, 0, 0};
  SetConsoleWindowInfo(screen, TRUE, &one_cell);
  SetConsoleScreenBufferSize(
      screen, {static_cast<SHORT>(win32.window_columns), static_cast<SHORT>(win32.window_rows)});
  const SMALL_RECT window{0, 0, static_cast<SHORT>(win32.window_columns - 1),
                          static_cast<SHORT>(win32.window_rows - 1)};
  SetConsoleWindowInfo(screen, TRUE, &window);
  SetConsoleTextAttribute(screen, win32.saved_attributes);
  if (!SetConsoleActiveScreenBuffer(screen)) {
    CloseHandle(screen);
    return win32.user_screen;
  }
  return screen;
}

// Ctrl-C or Ctrl-Break came since the last look.
bool BreakRaised(const Win32Console& win32) {
  return WaitForSingleObject(win32.break_event, 0) == WAIT_OBJECT_0;
}

// Keys one by one, without line editing or the Ctrl-C signal; the mouse when
// the program has it, and then no Quick Edit, which would take the mouse for
// selecting text; without it Quick Edit stays as the user had it.
DWORD InputMode(DWORD saved, bool mouse) {
  const DWORD mode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS | (saved & ENABLE_INSERT_MODE);
  return mouse ? mode | ENABLE_MOUSE_INPUT : mode | (saved & ENABLE_QUICK_EDIT_MODE);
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
  arguments.push_back(Utf8(module));
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; words != nullptr && i < count; ++i) arguments.push_back(Utf8(words[i]));
  LocalFree(words);
  return arguments;
}

void WriteStandardOutput(std::string_view text) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (IsConsole(output)) {
    WriteConsoleText(output, text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::vector<std::string> EnvironmentEntries() {
  std::vector<std::string> entries;
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* entry = block; entry != nullptr && *entry != 0; entry += wcslen(entry) + 1) {
    if (*entry != L'=') entries.push_back(Utf8(entry));  // "=C:" entries are cmd's own
  }
  FreeEnvironmentStringsW(block);
  return entries;
}

std::unique_ptr<Win32Host> Win32Host::Open(std::string& reason) {
  auto win32 = std::make_unique<Win32Console>();
  win32->input = OpenWin32Device(L"CONIN$");
  win32->user_screen = OpenWin32Device(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (win32->input == INVALID_HANDLE_VALUE || win32->user_screen == INVALID_HANDLE_VALUE ||
      !GetConsoleMode(win32->input, &win32->saved_input_mode) ||
      !GetConsoleScreenBufferInfo(win32->user_screen, &info)) {
    if (win32->input != INVALID_HANDLE_VALUE) CloseHandle(win32->input);
    if (win32->user_screen != INVALID_HANDLE_VALUE) CloseHandle(win32->user_screen);
    reason = "no console to show the menu in";
    return nullptr;
  }
  GetConsoleCursorInfo(win32->user_screen, &win32->saved_cursor);
  win32->shown_cursor = win32->saved_cursor;
  win32->saved_attributes = info.wAttributes;
  win32->output = win32->user_screen;
  ReadWindow(*win32);
  win32->start_cursor = {static_cast<SHORT>(info.dwCursorPosition.X - win32->origin.X),
                         static_cast<SHORT>(info.dwCursorPosition.Y - win32->origin.Y)};
  win32->output = OpenMenuScreen(*win32);
  ReadWindow(*win32);
  win32->mouse = !EnvironmentSet(L"TAVIRON_NOMOUSE");
  SetConsoleMode(win32->input, InputMode(win32->saved_input_mode, win32->mouse));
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

// The user's screen comes back; the help text and the one-line errors that
// end with 0 are written on it, so that they stay, with the prompt below;
// then the fatal error's line.
void Win32Host::Finish(const Machine& machine, int exit_code) {
  Win32Console& win32 = *win32_;
  const bool own_screen = win32.output != win32.user_screen;
  if (own_screen) {
    ShowUserScreen(win32);
    if (LeavesScreenText(exit_code)) WriteLastingText(win32, machine);
  } else {
    Paint(win32, machine);
  }
  Restore(win32);
  for (const std::string& line : win32.fatal_reports) WriteStandardError(line);
  win32.fatal_reports.clear();
}

// A standard error that is no console (a file, a pipe to a log) gets the line
// at once, while the error screen still waits for its key; the console gets
// it once the user's screen is back, so that it stays there.
void Win32Host::ReportFatalError(std::string_view title, std::string_view detail) {
  const std::string line = FatalReportLine("TAVIRON", title, detail) + "\r\n";
  if (StandardErrorIsConsole()) {
    win32_->fatal_reports.push_back(line);
  } else {
    WriteStandardError(line);
  }
}

}  // namespace taviron
