// Menus in scripts that code page 437 lacks, shown by the real program on a
// pseudo-terminal (read back through libvterm) and by --screen: every entry
// as written, wide characters in two columns, the frame straight.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "../script_entries.h"
#include "menu_fixture.h"
#include "pty_terminal.h"
#include "test_folder.h"

namespace taviron {
namespace {

// The columns of a row that show the frame's side.
std::set<int> SideColumns(const PtyTerminal& terminal, int row) {
  std::set<int> columns;
  for (int column = 0; column < 80; ++column) {
    if (CellAt(terminal, row, column).chars[0] == U'\u2502') columns.insert(column);
  }
  return columns;
}

// The row and the columns of the cells that show the text.
struct Shown {
  int row = -1;
  int first = 0;
  int end = 0;
};

Shown FindShown(const PtyTerminal& terminal, const std::string& text) {
  for (int row = 0; row < 25; ++row) {
    std::vector<std::size_t> starts;
    const std::string shown = RowText(terminal, row, &starts);
    const std::size_t at = shown.find(text);
    if (at == std::string::npos) continue;
    const auto column = [&starts](std::size_t offset) {
      return static_cast<int>(std::find(starts.begin(), starts.end(), offset) - starts.begin());
    };
    return {row, column(at), column(at + text.size())};
  }
  return {};
}

// The columns UTF-8 text takes, as the C library's UTF-8 locale counts them.
std::size_t Columns(const std::string& text) {
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  const locale_t before = uselocale(utf8);
  std::mbstate_t state{};
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    wchar_t character = 0;
    const std::size_t length = std::mbrtowc(&character, text.data() + at, text.size() - at, &state);
    if (length == 0 || length > text.size()) break;
    columns += static_cast<std::size_t>(std::max(wcwidth(character), 0));
    at += length;
  }
  uselocale(before);
  freelocale(utf8);
  return columns;
}

TEST(RunFontEndToEnd, EveryScriptShowsAsWrittenOnATerminal) {
  Folder folder;
  folder.Write("scripts.mnu", ScriptsMenu());
  PtyTerminal terminal;
  StartInPty(terminal, ProgramOptions(folder, {"scripts.mnu"}));
  // The highlighted first entry is the last part of the frame to arrive.
  ASSERT_TRUE(WaitForText(terminal, kScriptEntries.front())) << ScreenText(terminal);
  const Shown heading = FindShown(terminal, "Build");
  ASSERT_GE(heading.row, 0) << ScreenText(terminal);
  const std::set<int> sides = SideColumns(terminal, heading.row);
  ASSERT_EQ(sides.size(), 2u) << ScreenText(terminal);
  for (std::size_t n = 0; n < kScriptEntries.size(); ++n) {
    SCOPED_TRACE(kScriptEntries[n]);
    const Shown entry = FindShown(terminal, kScriptEntries[n]);
    ASSERT_GE(entry.row, 0) << ScreenText(terminal);
    EXPECT_EQ(SideColumns(terminal, entry.row), sides) << ScreenText(terminal);
    // The highlight (entry n + 1 after n Down keys) covers each of its cells.
    const VTermScreenCell first = CellAt(terminal, entry.row, entry.first);
    const Shown other = FindShown(terminal, kScriptEntries[(n + 1) % kScriptEntries.size()]);
    const VTermScreenCell normal = CellAt(terminal, other.row, other.first);
    EXPECT_FALSE(vterm_color_is_equal(&first.bg, &normal.bg)) << "highlighted";
    // (libvterm keeps no colours for the cell a wide character covers.)
    for (int column = entry.first; column < entry.end; ++column) {
      VTermScreenCell cell = CellAt(terminal, entry.row, column);
      if (cell.chars[0] == 0xFFFFFFFF) continue;
      EXPECT_TRUE(vterm_color_is_equal(&cell.bg, &first.bg)) << "column " << column;
    }
    PressKey(terminal, VTERM_KEY_DOWN);
    Pump(terminal, 50);
  }
  PressKey(terminal, VTERM_KEY_ESCAPE);
  EXPECT_EQ(WaitForExit(terminal), 200);
}

TEST(RunFontEndToEnd, AClickOnEachEntryChoosesIt) {
  Folder folder;
  folder.Write("scripts.mnu", ScriptsMenu());
  for (std::size_t n = 0; n < kScriptEntries.size(); ++n) {
    SCOPED_TRACE(kScriptEntries[n]);
    PtyTerminal terminal;
    StartInPty(terminal, ProgramOptions(folder, {"scripts.mnu"}));
    ASSERT_TRUE(PointAtText(terminal, kScriptEntries[n])) << ScreenText(terminal);
    ClickMouse(terminal, 1);
    EXPECT_EQ(WaitForExit(terminal), static_cast<int>(n + 1));
  }
}

// --screen prints the screen as a terminal shows it: each entry as written,
// and the frame's right side after as many columns on each row (a wide
// character counted twice).
TEST(RunFontEndToEnd, TheHeadlessScreenShowsEveryScript) {
  Folder folder;
  folder.Write("scripts.mnu", ScriptsMenu());
  const std::string out_path = (folder.path / "out").string();
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || chdir(folder.path.c_str()) != 0) _exit(126);
    dup2(out, 1);
    execl(TAVIRON_PROGRAM, TAVIRON_PROGRAM, "--keys=Esc", "--screen", "scripts.mnu",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 200);
  const std::string screen = folder.Read("out");
  std::set<std::size_t> right_sides;
  std::size_t line_start = 0;
  for (std::size_t end = screen.find('\n'); end != std::string::npos;
       line_start = end + 1, end = screen.find('\n', line_start)) {
    const std::string line = screen.substr(line_start, end - line_start);
    const std::size_t side = line.rfind("\u2502");
    if (side == std::string::npos) continue;
    right_sides.insert(Columns(line.substr(0, side)));
  }
  for (const std::string& entry : kScriptEntries) {
    EXPECT_NE(screen.find(entry), std::string::npos) << entry << "\n" << screen;
  }
  EXPECT_EQ(right_sides.size(), 1u) << screen;
}

}  // namespace
}  // namespace taviron
