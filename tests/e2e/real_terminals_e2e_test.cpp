// The real program inside the terminal programs people run it in: tmux, GNU
// screen (inside tmux, which captures what screen shows) and mosh (server and
// client over the loopback interface, the client inside tmux), each with the
// TERM values people set there. tmux's own picture of the pane shows the
// in-memory host's screen for the same keys, glyph for glyph, and its cursor
// stands on the highlighted entry's first text cell, after the first frame,
// Down and End; the end leaves the cursor where the script's output follows
// cleanly, also in GNU screen, whose alternate screen is off by default.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "hosts/terminal/terminal_view.h"
#include "pc/cp437.h"
#include "pc/pc_keys.h"
#include "pc_screen.h"
#include "test_folder.h"
#include "tmux_session.h"

namespace taviron {
namespace {

constexpr std::uint8_t kMarker = 0x10;  // the highlighted entry's ►
constexpr int kColumns = 80;

const std::string kMenu =
    "Real terminals\n"
    "First entry\n"
    "Second entry, with é and ü\n"
    "Third entry\n"
    "\n"
    "Quit\n";

enum class Via : std::uint8_t { kTmux, kScreenInTmux, kMosh };

struct RealTerminal {
  Via via;
  const char* term;
  ColourDepth depth;  // as the program takes it from the terminal's entry
};

using TerminalAndRows = std::tuple<RealTerminal, int>;

std::string CaseName(const testing::TestParamInfo<TerminalAndRows>& tried) {
  const auto& [terminal, rows] = tried.param;
  const char* via = terminal.via == Via::kTmux           ? "tmux"
                    : terminal.via == Via::kScreenInTmux ? "screen"
                                                         : "mosh";
  std::string name = std::string(via) + "_" + terminal.term + "_80x" + std::to_string(rows);
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

class RealTerminalTest : public testing::TestWithParam<TerminalAndRows> {
 protected:
  void SetUp() override {
    folder_.Write("menu.mnu", kMenu);
    // Without autodetach, screen ends with the tmux pane instead of living on.
    folder_.Write("screenrc", "startup_message off\nautodetach off\n");
    std::filesystem::create_directory(folder_.path / "screens");
    std::filesystem::permissions(folder_.path / "screens", std::filesystem::perms::owner_all);
  }

  // The program, then "after" where the cursor was left, and a wait that
  // keeps the pane open.
  std::string ProgramCommand() const {
    return "cd " + ShellQuoted(folder_.path.string()) + " && env TERM=" + terminal_.term +
           " LANG=C.UTF-8 " + ShellQuoted(TAVIRON_PROGRAM) +
           " menu.mnu; printf after; exec sleep 60";
  }

  std::string PaneCommand() {
    switch (terminal_.via) {
      case Via::kTmux:
        return ProgramCommand();
      case Via::kScreenInTmux:
        return "env SCREENDIR=" + ShellQuoted((folder_.path / "screens").string()) +
               " screen -U -c " + ShellQuoted((folder_.path / "screenrc").string()) + " sh -c " +
               ShellQuoted(ProgramCommand());
      case Via::kMosh:
        mosh_.emplace(ProgramCommand());
        return mosh_->client_command + "; exec sleep 60";
    }
    return {};
  }

  // Waits until the pane shows the PC screen of the keys pressed so far,
  // with the cursor on the highlighted entry's first text cell.
  void ExpectPicture(const char* stage) {
    SCOPED_TRACE(stage);
    const TerminalFacts facts = {
        .rows = rows_, .columns = kColumns, .depth = terminal_.depth, .mouse = true};
    const PcScreen screen = ReferenceScreen(folder_, {"menu.mnu"}, facts, keys_);
    const ScreenPlacement place = PlaceScreen(screen.rows, rows_, kColumns);
    std::vector<std::string> expected;
    PaneCursor cursor;
    for (int row = 0; row < place.rows; ++row) {
      std::string text;
      for (int column = 0; column < place.columns; ++column) {
        const std::uint16_t cell = screen.cells[static_cast<std::size_t>(
            (place.first_row + row) * kColumns + place.first_column + column)];
        const bool hidden = StyleOf(static_cast<std::uint8_t>(cell >> 8), screen.depth).hidden;
        AppendUtf8(text, hidden ? U' ' : Cp437Glyph(static_cast<std::uint8_t>(cell)));
        if ((cell & 0xFF) == kMarker) cursor = {place.left + column + 1, place.top + row};
      }
      expected.push_back(text.erase(text.find_last_not_of(' ') + 1));
    }
    ASSERT_NE(cursor.row, -1) << "no highlighted entry in the reference";
    std::vector<std::string> shown;
    PaneCursor shown_cursor;
    const bool same = Poll([&] {
      shown = session_->Rows();
      shown_cursor = session_->Cursor();
      return shown == expected && shown_cursor == cursor;
    });
    EXPECT_TRUE(same) << Picture(shown) << "\nexpected:\n" << Picture(expected);
    EXPECT_EQ(shown_cursor, cursor) << shown_cursor.column << "," << shown_cursor.row;
  }

  static bool Poll(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  static std::string Picture(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
  }

  void Press(const std::string& key, KeyStroke stroke) {
    session_->SendKey(key);
    keys_.push_back(stroke);
  }

  void Run() {
    const std::string command = PaneCommand();
    if (mosh_) {
      ASSERT_FALSE(mosh_->client_command.empty()) << mosh_->output;
    }
    session_.emplace(command, rows_, kColumns, folder_.path.string());
    ExpectPicture("first frame");
    Press("Down", ExtendedKey(kScanDown));
    ExpectPicture("after Down");
    Press("End", ExtendedKey(kScanEnd));
    ExpectPicture("after End");
    session_->SendKey("Enter");
    if (terminal_.via == Via::kMosh) return;  // the client ends with the program
    // tmux puts back the screen before the program (empty, cursor at the
    // top); screen keeps the menu, and the output follows on the bottom row.
    const int after_row = terminal_.via == Via::kTmux ? 0 : rows_ - 1;
    std::vector<std::string> shown;
    EXPECT_TRUE(Poll([&] {
      shown = session_->Rows();
      return static_cast<int>(shown.size()) > after_row && shown[after_row].starts_with("after");
    })) << Picture(shown);
  }

  const RealTerminal terminal_ = std::get<0>(GetParam());
  const int rows_ = std::get<1>(GetParam());
  Folder folder_;
  std::optional<MoshServer> mosh_;
  std::optional<TmuxSession> session_;
  std::vector<KeyStroke> keys_;
};

TEST_P(RealTerminalTest, ShowsThePcScreenWithTheCursorOnTheChoice) { Run(); }

INSTANTIATE_TEST_SUITE_P(
    EachTerminalProgram, RealTerminalTest,
    testing::Combine(
        testing::Values(RealTerminal{Via::kTmux, "tmux-256color", ColourDepth::kSixteen},
                        RealTerminal{Via::kTmux, "screen-256color", ColourDepth::kSixteen},
                        RealTerminal{Via::kTmux, "screen", ColourDepth::kEight},
                        RealTerminal{Via::kTmux, "xterm-256color", ColourDepth::kSixteen},
                        RealTerminal{Via::kTmux, "xterm", ColourDepth::kEight},
                        RealTerminal{Via::kScreenInTmux, "tmux-256color", ColourDepth::kSixteen},
                        RealTerminal{Via::kScreenInTmux, "screen-256color", ColourDepth::kSixteen},
                        RealTerminal{Via::kScreenInTmux, "screen", ColourDepth::kEight},
                        RealTerminal{Via::kScreenInTmux, "xterm-256color", ColourDepth::kSixteen},
                        RealTerminal{Via::kScreenInTmux, "xterm", ColourDepth::kEight},
                        RealTerminal{Via::kMosh, "xterm-256color", ColourDepth::kSixteen}),
        testing::Values(25, 24)),
    CaseName);

}  // namespace
}  // namespace taviron
