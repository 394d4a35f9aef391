/*
 * Runs the whole program on menu files written into the test folder and checks what the loader
 * made of them through the driver state kept as the run ends. Load writes "menu.mnu" and answers
 * the menu with Esc, so a file that loads ends with exit code 200, while the error cases answer
 * the error screen with the spacebar and expect 255 on a single screen. The cases cover line ends,
 * comments, the limits of 18 entries and 80 characters, the prefix mode, and how UTF-8 and code
 * page 437 files are told apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/driver_state.h"
#include "driver_fixture.h"
#include "menu/menu_definition.h"
#include "pc/pc_keys.h"

namespace taviron {
namespace {

// A menu file's bytes and the heading and entries they load as.
struct LoadCase {
  const char* what;
  std::string bytes;
  std::string heading;
  std::vector<std::string> entries;
};

class MenuLoaderTest : public DriverTest {
 protected:
  // Loads the bytes as menu file "menu.mnu" and leaves the menu with Esc.
  int Load(const std::string& bytes) {
    WriteFile("menu.mnu", bytes);
    NewHost().Press(kEscStroke);
    return Run({"menu.mnu"});
  }

  // Reads back only the first EntryCount topics; anything written past them is caught by
  // RestEmpty.
  std::vector<std::string> Entries() const {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < EndedDriver().EntryCount; ++i)
      entries.push_back(EndedDriver().Menu.Topics[i].Str());
    return entries;
  }

  // True when topics after the entries are all empty, as InitMenu left them.
  bool RestEmpty() const {
    // Every topic from EntryCount up to kMaxTopics must be empty, so a topic filled past the
    // counted entries fails here.
    for (std::size_t i = EndedDriver().EntryCount; i < kMaxTopics; ++i) {
      if (!EndedDriver().Menu.Topics[i].empty()) return false;
    }
    return true;
  }

  // Loads the bytes: the menu has the heading and the entries, and nothing after them.
  void ExpectLoaded(const std::string& bytes, const std::string& heading,
                    const std::vector<std::string>& entries) {
    // Exit code 200 is the Esc answer, so the menu was shown and not an error screen.
    EXPECT_EQ(Load(bytes), 200);
    EXPECT_EQ(EndedDriver().Menu.Heading1.Str(), heading);
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(EndedDriver().EntryCount, entries.size());
    EXPECT_TRUE(RestEmpty());
  }
};

TEST_F(MenuLoaderTest, ReadsHeadingEntriesAndPrefixMode) {
  const std::string long_line(100, 'x');
  std::string many;
  // Twenty-five lines L1 to L25, seven more than the 18 that load.
  for (int i = 1; i <= 25; ++i) many.append("L").append(std::to_string(i)).append("\r\n");
  // Lines are cut to 80 characters, the heading too; lines starting with ; are skipped before and
  // after the heading without being counted, but a blank in front of ; makes an entry. Ten entries
  // keep prefix mode 3, eleven or more give 0.
  const struct {
    const char* what;
    std::string bytes;
    std::string heading;
    std::vector<std::string> entries;
    int prefix_mode;
  } cases[] = {
      {"one entry", "Heading\r\nOne", "Heading", {"One"}, 3},
      {"line end after the last entry", "Heading\r\nOne\r\n", "Heading", {"One"}, 3},
      {"comments skipped and not counted",
       ";c1\r\n;c2\r\nHead\r\n;x\r\nA\r\n;y\r\n;z\r\nB\r\n;end",
       "Head",
       {"A", "B"},
       3},
      {"empty first line is the heading", "\r\nA\r\nB", "", {"A", "B"}, 3},
      {"empty lines are entries", "H\r\nA\r\n\r\n\r\nB\r\n\r\n", "H", {"A", "", "", "B", ""}, 3},
      {"100-character line",
       "H\r\n" + long_line + "\r\nNext",
       "H",
       {long_line.substr(0, 80), "Next"},
       3},
      {"long heading", long_line + "\r\nA", long_line.substr(0, 80), {"A"}, 3},
      {"blank before ; is no comment", "H\r\n ;shown\r\n;hidden", "H", {" ;shown"}, 3},
      {"blanks and tabs kept", "H \r\n\tA  \r\n", "H ", {"\tA  "}, 3},
      {"bare line feed is a character", "H\r\nA\nB\r\nC", "H", {"A\nB", "C"}, 3},
      {"Unix text file", "H\nA\n\nB\n", "H", {"A", "", "B"}, 3},
      {"Unix text file without final line end", ";c\nH\nA", "H", {"A"}, 3},
      {"Ctrl-Z ends the text", "H\r\nA\r\nB\x1A\r\nC\r\nD", "H", {"A", "B"}, 3},
      {"carriage return alone ends a line", "H\rA\r\rB", "H", {"A", "", "B"}, 3},
      {"10 entries",
       MenuWithEntries(10),
       "Heading",
       {"Entry 1", "Entry 2", "Entry 3", "Entry 4", "Entry 5", "Entry 6", "Entry 7", "Entry 8",
        "Entry 9", "Entry 10"},
       3},
      {"11 entries",
       MenuWithEntries(11),
       "Heading",
       {"Entry 1", "Entry 2", "Entry 3", "Entry 4", "Entry 5", "Entry 6", "Entry 7", "Entry 8",
        "Entry 9", "Entry 10", "Entry 11"},
       0},
      {"25 lines: the first 18",
       "H\r\n" + many,
       "H",
       {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10", "L11", "L12", "L13", "L14",
        "L15", "L16", "L17", "L18"},
       0},
  };
  // In these cases CR LF and a lone CR each end a line; a lone LF stays a character in the file
  // with CR LF ends but ends lines in the files with no CR; Ctrl-Z ends the text, and a final line
  // end starts no further entry.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectLoaded(c.bytes, c.heading, c.entries);
    EXPECT_EQ(EndedDriver().Menu.PrefixMode, c.prefix_mode);
  }
}

TEST_F(MenuLoaderTest, OtherSettingsAreTheEngineDefaults) {
  EXPECT_EQ(Load("Heading\r\nOne"), 200);
  const MenuDefinition& menu = EndedDriver().Menu;
  // A freshly built MenuDefaultSettings gives the values every field the file does not set must
  // keep.
  const MenuDefaultSettings defaults;
  EXPECT_EQ(menu.Heading2.Str(), defaults.Heading2.Str());
  EXPECT_EQ(menu.BoxStyle, defaults.BoxStyle);
  EXPECT_EQ(menu.Margin, defaults.Margin);
  EXPECT_EQ(menu.AllowEsc, defaults.AllowEsc);
  EXPECT_EQ(menu.PicksPerLine, defaults.PicksPerLine);
  EXPECT_FALSE(EndedEngine().PopUp);
  EXPECT_NE(CurrentHost().screens.at(0).find("Heading"), std::string::npos);
  EXPECT_NE(CurrentHost().screens.at(0).find("One"), std::string::npos);
}

TEST_F(MenuLoaderTest, MissingTextEndsWithTheNameAsTyped) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"heading only", "Heading"},
      {"heading and line end only", "Heading\r\n"},
      {"comments only", ";one\r\n;two\r\n"},
      {"comments only, no final line end", ";one\r\n;two"},
      {"Ctrl-Z first", "\x1AHeading\r\nEntry"},
      {"Unix heading only", "Heading\n"},
  };
  // None of these files has an entry line; each run ends on one error screen with exit code 255,
  // naming the file as typed on POSIX and upper-cased on Windows.
  for (const auto& c : cases) {
    WriteFile("menu.mnu", c.bytes);
    NewHost().Press(kSpaceStroke);
    EXPECT_EQ(Run({"menu.mnu"}), 255) << c.what;
    ASSERT_EQ(CurrentHost().screens.size(), 1u) << c.what;
    EXPECT_NE(CurrentHost().screens[0].find(
                  ShownHere(" Can not use menu.mnu ", " Can not use MENU.MNU ")),
              std::string::npos)
        << c.what;
    EXPECT_NE(CurrentHost().screens[0].find("Missing text"), std::string::npos) << c.what;
  }
}

// A device that never ends is read only so far, never to the end of memory.
TEST_F(MenuLoaderTest, EndlessFileIsReadOnlyToItsFirstMebibyte) {
  // Skipped where there is no /dev/zero character device; elsewhere the run must still end on the
  // Missing text screen.
  if (!std::filesystem::is_character_file("/dev/zero")) GTEST_SKIP() << "no /dev/zero here";
  NewHost().Press(kSpaceStroke);
  EXPECT_EQ(Run({"/dev/zero"}), 255);
  ASSERT_EQ(CurrentHost().screens.size(), 1u);
  EXPECT_NE(CurrentHost().screens[0].find("Missing text"), std::string::npos);
}

// The file is only in the program's "bin" folder, yet the error names it as typed, without that
// folder.
TEST_F(MenuLoaderTest, MissingTextNamesAFileFoundInTheProgramDirectoryWithoutIt) {
  WriteFile("bin/short.mnu", "Heading only\r\n");
  NewHost().Press(kSpaceStroke);
  EXPECT_EQ(Run({"short.mnu"}), 255);
  ASSERT_EQ(CurrentHost().screens.size(), 1u);
  EXPECT_NE(CurrentHost().screens[0].find(
                ShownHere(" Can not use short.mnu ", " Can not use SHORT.MNU ")),
            std::string::npos);
}

// Entries that are all empty or comments load; the menu engine then ends the
// program with its own error and exit code 0.
TEST_F(MenuLoaderTest, NoEntryWithTextEndsInTheMenuError) {
  // Each file has a heading but no entry with text; the loader accepts them and exit code 0 comes
  // from the menu engine.
  const std::string cases[] = {"H\r\n;only a comment", "H\r\n\r\n\r\n", "H\r\n;a\r\n\r\n;b"};
  for (const std::string& bytes : cases) {
    WriteFile("menu.mnu", bytes);
    NewHost().Press(kSpaceStroke);
    EXPECT_EQ(Run({"menu.mnu"}), 0) << bytes;
  }
}

TEST_F(MenuLoaderTest, Utf8FileReadsAsPcCharacters) {
  // 81 two-byte characters, one more than a line holds, so the cut at 80 must count characters and
  // not bytes.
  const std::string accents_81 = [] {
    std::string text;
    for (int i = 0; i < 81; ++i) text += "\xC3\xA9";  // é
    return text;
  }();
  // In a valid UTF-8 file each character becomes one PC character: a leading byte order mark is
  // dropped, a letter and its combining mark become one character where Unicode has them composed,
  // and emoji, flags and joined sequences each become a single ?.
  const LoadCase cases[] = {
      {"accents and box characters",
       "Men\xC3\xBC\r\nCaf\xC3\xA9 \xE2\x94\x80 \xE2\x96\x91\r\nB",
       "Men\x81",
       {"Caf\x82 \xC4 \xB0", "B"}},
      {"byte order mark dropped", "\xEF\xBB\xBFHeading\r\nA", "Heading", {"A"}},
      {"80 characters, not 80 bytes",
       "H\r\n" + accents_81 + "\r\nNext",
       "H",
       {std::string(80, '\x82'), "Next"}},
      {"a run of ASCII cut at the 80th character",
       "H\r\n\xC3\xA9" + std::string(85, 'x') + "\xC3\xA9\r\nNext",
       "H",
       {"\x82" + std::string(79, 'x'), "Next"}},
      {"a letter and its combining mark composed, where Unicode has the letter",
       "H\r\nCafe\xCC\x81 q\xCC\x81",
       "H",
       {"Caf\x82 ?"}},
      {"a wide character that the 80th cell cannot hold left out",
       "H\r\n" + std::string(79, 'x') + "\xE4\xB8\xAD\r\nNext",
       "H",
       {std::string(79, 'x'), "Next"}},
      {"an emoji sequence joined by ZWJ is one ?",
       "H\r\nA \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9 B",
       "H",
       {"A ? B"}},
      {"emoji and flags become ?",
       "H\r\n\xF0\x9F\x98\x80 flag \xF0\x9F\x87\xB5\xF0\x9F\x87\xB1",
       "H",
       {"? flag ?"}},
      {"PC pictures of control codes stay inside the line",
       "H\r\n\xE2\x86\x92 next \xE2\x99\xAA end\r\nLast",
       "H",
       {"\x1A next \x0D end", "Last"}},
      {"no-break space",
       "H\r\nA\xC2\xA0"
       "B",
       "H",
       {"A\xFF"
        "B"}},
      {"plain ASCII", "H\r\nA\tB", "H", {"A\tB"}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectLoaded(c.bytes, c.heading, c.entries);
  }
  // The converted text must also reach the screen, not only the loaded menu.
  EXPECT_EQ(Load("Men\xC3\xBC\r\nCaf\xC3\xA9"), 200);
  EXPECT_NE(CurrentHost().screens.at(0).find("Caf\x82"), std::string::npos);
}

// One malformed sequence anywhere makes the whole file code page 437 bytes.
TEST_F(MenuLoaderTest, FileThatIsNotUtf8ReadsByteByByte) {
  // The whole file is kept byte for byte, so even valid sequences earlier in it and a byte order
  // mark stay as they are; a sequence cut by a line end or by Ctrl-Z counts as malformed.
  const LoadCase cases[] = {
      {"code page 437 text", "H\r\nCaf\x82 \xC4\xC4\r\n", "H", {"Caf\x82 \xC4\xC4"}},
      {"UTF-8 with one stray byte late in the file",
       "H\r\nCaf\xC3\xA9\r\n;comment \x82",
       "H",
       {"Caf\xC3\xA9"}},
      {"overlong form",
       "H\r\n\xC0\xAF"
       "a",
       "H",
       {"\xC0\xAF"
        "a"}},
      {"encoded surrogate", "H\r\n\xED\xA0\x80", "H", {"\xED\xA0\x80"}},
      {"past U+10FFFF", "H\r\n\xF4\x90\x80\x80", "H", {"\xF4\x90\x80\x80"}},
      {"lead byte F8", "H\r\n\xF8\x88\x80\x80\x80", "H", {"\xF8\x88\x80\x80\x80"}},
      {"sequence cut by the line end", "H\r\nA\xC3\r\n\xA9", "H", {"A\xC3", "\xA9"}},
      {"sequence cut by Ctrl-Z", "H\r\nA\xE2\x94\x1A\x80", "H", {"A\xE2\x94"}},
      {"byte order mark kept", "\xEF\xBB\xBFH\r\n\xFF", "\xEF\xBB\xBFH", {"\xFF"}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectLoaded(c.bytes, c.heading, c.entries);
  }
  // A stray byte at the end of an entry is enough to keep the byte order mark in the heading.
  EXPECT_EQ(Load("\xEF\xBB\xBFH\r\nA\xFF"), 200);
  EXPECT_EQ(EndedDriver().Menu.Heading1.Str(), "\xEF\xBB\xBFH");
}

}  // namespace
}  // namespace taviron
