// The run's font in a real console, read back from the console's buffer
// (run in wine's console by run-in-console, as win32_console_test.cpp).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "hosts/win32/win32_host.h"
#include "platform/utf8.h"

namespace taviron {
namespace {

// Console cells of the first row of the window, as far as `count` cells.
std::vector<CHAR_INFO> WindowRow(int count) {
  const HANDLE output =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(output, &info);
  std::vector<CHAR_INFO> cells(static_cast<std::size_t>(count));
  SMALL_RECT region{info.srWindow.Left, info.srWindow.Top,
                    static_cast<SHORT>(info.srWindow.Left + count - 1), info.srWindow.Top};
  ReadConsoleOutputW(output, cells.data(), {static_cast<SHORT>(count), 1}, {0, 0}, &region);
  CloseHandle(output);
  return cells;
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
  const std::vector<CHAR_INFO> cells = WindowRow(12);
  const std::u16string expected = u"Za\u017c\u00f3\u0142\u0107 \u0416 \u4e2d\u4e2d";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(cells[i].Char.UnicodeChar, expected[i]) << "cell " << i;
  }
}

}  // namespace
}  // namespace taviron
