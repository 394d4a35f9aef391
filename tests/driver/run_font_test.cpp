// Menus in scripts that code page 437 lacks, through whole runs on the
// in-memory host: the run's font gives their characters codes of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../run_screen.h"
#include "../script_entries.h"
#include "driver_fixture.h"
#include "pc/cp437.h"
#include "pc/pc_font.h"
#include "pc/unicode_cells.h"
#include "seam/host_rules.h"

namespace taviron {
namespace {

// Where a text shows on a screen row: its first and last 1-based cells.
struct CellSpan {
  int row = 0;
  int first = 0;
  int last = 0;
};

std::optional<CellSpan> FindCells(const std::string& text) {
  const FontTable& font = DisplayedFont(Pc());
  for (int row = 1; row <= ScreenRowsOf(Pc()); ++row) {
    const std::string shown = ScreenRowUtf8(row);
    const std::size_t at = shown.find(text);
    if (at == std::string::npos) continue;
    // The UTF-8 length of the row's first cells, column by column.
    std::vector<std::size_t> starts = {0};
    const std::string codes = ScreenRowText(row);
    for (int column = 1; column <= kScreenColumns; ++column) {
      starts.push_back(FontText(font, codes.substr(0, static_cast<std::size_t>(column))).size());
    }
    const auto first = std::find(starts.begin(), starts.end(), at) - starts.begin();
    const auto end = std::find(starts.begin(), starts.end(), at + text.size()) - starts.begin();
    return CellSpan{row, static_cast<int>(first) + 1, static_cast<int>(end)};
  }
  return std::nullopt;
}

// Problems of the frame on screen: sides out of the columns of its corners.
std::vector<std::string> FrameProblems() {
  int left = 0;
  int right = 0;
  int top = 0;
  for (int row = 1; row <= 25 && top == 0; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (ScreenChar(column, row) == 0xDA) left = column, top = row;  // corners
      if (ScreenChar(column, row) == 0xBF) right = column;
    }
  }
  if (top == 0) return {"no frame"};
  std::vector<std::string> problems;
  int row = top + 1;
  for (; ScreenChar(left, row) == 0xB3; ++row) {
    if (ScreenChar(right, row) != 0xB3) problems.push_back("side moved: " + ScreenRowUtf8(row));
  }
  if (ScreenChar(left, row) != 0xC0 || ScreenChar(right, row) != 0xD9) {
    problems.push_back("bottom: " + ScreenRowUtf8(row));
  }
  return problems;
}

class RunFontTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    config_ = ScreenMachineConfig(25, /*colours=*/true, /*mouse=*/true);
  }
};

// Each entry shows as written inside a frame whose sides stay in their
// columns, and the highlight covers every cell of it.
TEST_F(RunFontTest, EveryEntryShowsAsWrittenFramedAndWhollyHighlighted) {
  WriteFile("SCRIPTS.MNU", ScriptsMenu());
  std::vector<std::string> problems;
  NewHost().on_block = [&problems](std::size_t block) {
    const std::string& entry = kScriptEntries.at(block - 1);
    for (const std::string& problem : FrameProblems()) problems.push_back(problem);
    const auto cells = FindCells(entry);
    if (!cells) {
      problems.push_back("not shown: " + entry);
      return;
    }
    const std::uint8_t highlight = ScreenAttribute(cells->first, cells->row);
    for (int column = cells->first; column <= cells->last; ++column) {
      if (ScreenAttribute(column, cells->row) != highlight) problems.push_back("cut: " + entry);
    }
    const auto other = FindCells(kScriptEntries.at(block % kScriptEntries.size()));
    if (other && ScreenAttribute(other->first, other->row) == highlight) {
      problems.push_back("not highlighted: " + entry);
    }
  };
  for (std::size_t n = 1; n < kScriptEntries.size(); ++n) CurrentHost().Press(kDownStroke);
  CurrentHost().Press(kEscStroke);
  EXPECT_EQ(Run({"SCRIPTS.MNU"}), 200);
  EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(RunFontTest, AClickOnEachEntryChoosesIt) {
  WriteFile("SCRIPTS.MNU", ScriptsMenu());
  for (std::size_t n = 1; n <= kScriptEntries.size(); ++n) {
    std::optional<CellSpan> cells;
    RecordingHost& host = NewHost();
    host.on_block = [&](std::size_t) {
      cells = FindCells(kScriptEntries[n - 1]);
      if (cells) CurrentHost().PointAt(cells->last, cells->row).Click(1);
    };
    EXPECT_EQ(Run({"SCRIPTS.MNU"}), static_cast<int>(n)) << kScriptEntries[n - 1];
    EXPECT_TRUE(cells.has_value()) << kScriptEntries[n - 1];
  }
}

// The free codes run out: what they cannot hold shows as "?", everything
// else as before.
TEST_F(RunFontTest, CharactersBeyondTheFreeCodesShowAsQuestionMarks) {
  // Letters one cell wide that code page 437 lacks, 30 to an entry.
  std::vector<char32_t> letters;
  for (char32_t c = 0x100; letters.size() < 8 * 30; ++c) {
    if (CellClassOf(c) == CellClass::kNarrow && !Cp437Code(c)) letters.push_back(c);
  }
  std::vector<std::string> entries(8);
  for (std::size_t i = 0; i < letters.size(); ++i) AppendUtf8(entries[i / 30], letters[i]);
  entries.push_back("Caf\u00e9 \u2500 Quit");
  WriteFile("MANY.MNU", ScriptsMenu(entries));
  NewHost().Press(kEscStroke);
  EXPECT_EQ(Run({"MANY.MNU"}), 200);
  const std::string screen = CurrentHost().texts.at(0);
  EXPECT_NE(screen.find(entries.front()), std::string::npos) << screen;
  EXPECT_NE(screen.find("Caf\u00e9 \u2500 Quit"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\u250c\u2500\u2500"), std::string::npos) << "the frame stays";
  const std::size_t given = FreeCodes().size() - 1;  // the text's "\u00e9" keeps its code
  std::string last_given;
  std::string overflow;
  AppendUtf8(last_given, letters[given - 1]);
  AppendUtf8(overflow, letters[given]);
  EXPECT_NE(screen.find(last_given + "?"), std::string::npos) << screen;
  EXPECT_EQ(screen.find(overflow), std::string::npos) << "no code left for it";
  EXPECT_NE(screen.find(std::string(30, '?')), std::string::npos) << "the last entries" << screen;
}

// The program's own drawing (frames, shadows, backdrop, marker, help line,
// help and error screens) never uses a code the run may give away.
TEST_F(RunFontTest, TheProgramsOwnDrawingUsesNoFreeCode) {
  const auto free_codes = FreeCodes();
  const auto check = [&free_codes](const std::string& picture, const std::string& what) {
    for (const char c : picture) {
      const auto code = static_cast<std::uint8_t>(c);
      EXPECT_EQ(std::find(free_codes.begin(), free_codes.end(), code), free_codes.end())
          << what << ": code " << int{code};
    }
  };
  WriteFile("FIVE.MNU", MenuWithEntries(5));
  WriteFile("MANY.MNU", MenuWithEntries(18));
  for (const int rows : {25, 50}) {
    config_ = ScreenMachineConfig(rows, /*colours=*/rows == 25, /*mouse=*/true);
    for (const char* menu : {"FIVE.MNU", "MANY.MNU"}) {
      NewHost().Press(kDownStroke).Press(kEscStroke);
      Run({menu});
      for (const std::string& picture : CurrentHost().screens) check(picture, menu);
    }
    NewHost();
    Run({"/?"});
    check(ScreenPicture(EndedMachine()), "help");
    RunToError({"NONE.MNU"});
    for (const std::string& picture : CurrentHost().screens) check(picture, "error");
  }
}

}  // namespace
}  // namespace taviron
