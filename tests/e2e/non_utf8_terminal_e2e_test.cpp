// The real program on a terminal that is not UTF-8 (libvterm with UTF-8
// off, as xterm +u8 or luit): under the C locale and a Latin-1 one the frame
// comes in the terminal's line-drawing set, other characters in the locale's
// 8-bit set or as "?", and no byte from 80h to 9Fh (C1 controls there)
// arrives; the cursor stands on the highlighted entry after each move.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_view.h"
#include "menu_fixture.h"
#include "pc/cp437.h"
#include "pc/pc_keys.h"
#include "pc_screen.h"
#include "pty_terminal.h"

namespace taviron {
namespace {

const std::string kMenu =
    "Eight-bit terminal\n"
    "First entry\n"
    "Café au lait\n"
    "Quit\n";

struct LocaleCase {
  const char* name;
  const char* locale;
  std::string accented_bytes;  // how "é" reaches the terminal
  char32_t accented_shown;     // and what libvterm shows for it: a byte of the upper
                               // half without its top bit (E9h as "i"); the byte is checked
};

// What xterm-256color's line-drawing set (libvterm's DEC graphics) and the
// ASCII look-alikes show for the PC glyphs of the menu; other glyphs show
// as they are.
char32_t ShownFor(char32_t glyph, const LocaleCase& locale) {
  const std::map<char32_t, char32_t> kShown = {
      {U'░', U'▒'}, {U'►', U'>'}, {U'↓', U'v'}, {U'↑', U'^'}, {U'é', locale.accented_shown}};
  const auto found = kShown.find(glyph);
  return found == kShown.end() ? glyph : found->second;
}

bool HasC1Byte(const std::string& bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x80 && value <= 0x9F;
  });
}

TEST(NonUtf8TerminalEndToEnd, LineDrawingSetAndEightBitCharactersWithoutC1Bytes) {
  const LocaleCase kCases[] = {
      {"C locale", "LANG=C", "?", U'?'},
      {"Latin-1 locale", "LANG=fr_FR.ISO-8859-1", "\xE9", U'i'},
  };
  for (const LocaleCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    folder.Write("menu.mnu", kMenu);
    PtyOptions options = ProgramOptions(folder, {"menu.mnu"});
    options.environment = {c.locale, "TERM=xterm-256color"};
    options.utf8 = false;
    PtyTerminal terminal;
    StartInPty(terminal, options);
    const TerminalFacts facts = {.rows = 25, .columns = 80, .depth = ColourDepth::kSixteen};
    std::vector<KeyStroke> keys;
    for (const VTermKey key : {VTERM_KEY_NONE, VTERM_KEY_DOWN, VTERM_KEY_END}) {
      if (key != VTERM_KEY_NONE) {
        PressKey(terminal, key);
        keys.push_back(ExtendedKey(key == VTERM_KEY_DOWN ? kScanDown : kScanEnd));
      }
      const PcScreen screen = ReferenceScreen(folder, {"menu.mnu"}, facts, keys);
      std::string differences;
      VTermPos choice{-1, -1};
      const bool same = PumpUntil(terminal, [&] {
        differences.clear();
        for (int row = 0; row < 25; ++row) {
          for (int column = 0; column < 80; ++column) {
            const std::uint16_t cell = screen.cells[static_cast<std::size_t>(row * 80 + column)];
            const bool hidden = StyleOf(static_cast<std::uint8_t>(cell >> 8), screen.depth).hidden;
            const char32_t glyph = hidden ? U' ' : Cp437Glyph(static_cast<std::uint8_t>(cell));
            const std::uint32_t shown = CellAt(terminal, row, column).chars[0];
            if ((cell & 0xFF) == 0x10) choice = {row, column + 1};
            if ((shown == 0 ? U' ' : shown) != ShownFor(glyph, c) && differences.size() < 200) {
              differences += std::to_string(row) + "," + std::to_string(column) + " ";
            }
          }
        }
        const VTermPos cursor = CursorPosition(terminal);
        return differences.empty() && cursor.row == choice.row && cursor.col == choice.col;
      });
      EXPECT_TRUE(same) << differences << "\n" << ScreenText(terminal);
    }
    EXPECT_FALSE(HasC1Byte(terminal.output));
    EXPECT_NE(terminal.output.find("Caf" + c.accented_bytes + " au lait"), std::string::npos);
    Type(terminal, "\r");
    EXPECT_EQ(WaitForExit(terminal), 3);
    EXPECT_FALSE(HasC1Byte(terminal.output)) << "also at the end";
  }
}

}  // namespace
}  // namespace taviron
