// The run's font in a real console, read back from the console's buffer
// (run in wine's console by run-in-console, as win32_console_test.cpp).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hosts/win32/win32_host.h"
#include "pc/machine.h"
#include "pc/utf8.h"

namespace taviron {
namespace {

// The characters of the window's rows, a string a row.
std::vector<std::u16string> WindowRows() {
  const HANDLE output =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(output, &info);
  SMALL_RECT region = info.srWindow;
  const SHORT columns = static_cast<SHORT>(region.Right - region.Left + 1);
  const SHORT rows = static_cast<SHORT>(region.Bottom - region.Top + 1);
  std::vector<CHAR_INFO> cells(static_cast<std::size_t>(columns * rows));
  ReadConsoleOutputW(output, cells.data(), {columns, rows}, {0, 0}, &region);
  CloseHandle(output);
  std::vector<std::u16string> text(static_cast<std::size_t>(rows));
  for (std::size_t index = 0; index < cells.size(); ++index) {
    text[index / static_cast<std::size_t>(columns)] += cells[index].Char.UnicodeChar;
  }
  return text;
}

// (Wine's console keeps no leading and trailing flags to read back; the
// character in both cells of a wide one shows the pair.)
TEST(Win32ConsoleFont, ShowsTheRunsFontWideCharactersInTwoCells) {
  std::string reason;
  const std::unique_ptr<Win32Host> host = Win32Host::Open(reason);
  ASSERT_TRUE(host) << reason;
  Machine machine;
  const std::string text = Utf8ToPcText("Za\u017c\u00f3\u0142\u0107 \u0416 \u4e2d", machine.font);
  for (std::size_t i = 0; i < text.size(); ++i) {
    machine.video_memory[0x8000 + 2 * i] = static_cast<std::uint8_t>(text[i]);
    machine.video_memory[0x8000 + 2 * i + 1] = 0x07;
  }
  host->Present(machine);
  // Where the window shows the screen's first row depends on its size.
  const std::u16string expected = u"Za\u017c\u00f3\u0142\u0107 \u0416 \u4e2d\u4e2d";
  const std::vector<std::u16string> rows = WindowRows();
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const std::u16string& row) {
    return row.find(expected) != std::u16string::npos;
  })) << "no row of the window shows the text";
}

}  // namespace
}  // namespace taviron
