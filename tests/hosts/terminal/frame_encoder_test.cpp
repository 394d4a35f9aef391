/*
 * Checks the exact bytes FrameEncoder writes for a terminal described by its capabilities, a
 * colour depth, a size and a glyph choice. DrawAll writes a whole frame and DrawChanges only what
 * differs, both working from a vector of shown cells that they bring up to what the terminal now
 * holds. Each case may draw an earlier frame and discard its bytes, compares the bytes of the
 * next, then requires that drawing the same frame again writes nothing. Xterm gives the
 * capabilities every case starts from, and WideFont adds a font whose wide characters take two
 * cells.
 */
#include "hosts/terminal/frame_encoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc_font.h"

namespace taviron {
namespace {

// xterm-256color's strings and flags as its terminfo entry has them (those
// the encoder uses); each case changes what it is about.
TerminalCapabilities Xterm() {
  return {
      .clear = "\x1b[H\x1b[2J",
      .line_start = "\r",
      .down = "\n",
      .up = "\x1b[A",
      .left = "\b",
      .right = "\x1b[C",
      .home = "\x1b[H",
      .plain = "\x1b(B\x1b[m",
      .bold = "\x1b[1m",
      .blink = "\x1b[5m",
      .reverse = "\x1b[7m",
      .insert_on = "\x1b[4h",
      .insert_off = "\x1b[4l",
      .wrap_on = "\x1b[?7h",
      .wrap_off = "\x1b[?7l",
      .move = "\x1b[%i%p1%d;%p2%dH",
      .move_to_column = "\x1b[%i%p1%dG",
      .move_left = "\x1b[%p1%dD",
      .move_right = "\x1b[%p1%dC",
      .move_down = "\x1b[%p1%dB",
      .move_up = "\x1b[%p1%dA",
      .insert_blanks = "\x1b[%p1%d@",
      .erase_characters = "\x1b[%p1%dX",
      .foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
      .background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m",
      .wraps = true,
      .wrap_delayed = true,
      .moves_keep_attributes = true,
      .erase_keeps_background = true,
      .colours = 256,
      .colour_pairs = 65536,
  };
}

// A PC screen of 25 rows of white-on-blue blanks, with texts on it.
struct PcScreen {
  // Each cell is the attribute in the high byte and the character in the low one, so the default
  // blank is 0x1F << 8 | ' ' = 0x1F20.
  explicit PcScreen(std::uint8_t attribute = 0x1F)
      : cells(80 * 25, static_cast<std::uint16_t>(attribute << 8 | ' ')) {}
  // Writes the text's bytes into consecutive cells from row, column, each byte as one character,
  // and returns the screen so calls chain; row 11, column 38 is cell 11 * 80 + 38 = 918.
  PcScreen& Text(int row, int column, std::string_view text, std::uint8_t attribute) {
    for (const char c : text) {
      cells[static_cast<std::size_t>(row * 80 + column++)] =
          static_cast<std::uint16_t>(attribute << 8 | static_cast<std::uint8_t>(c));
    }
    return *this;
  }
  std::vector<std::uint16_t> cells;
};

struct EncoderCase {
  const char* name;
  // Edits the xterm capabilities before the encoder is built, to switch off or replace what the
  // case is about.
  std::function<void(TerminalCapabilities&)> change;
  ColourDepth depth;
  int rows, columns;               // the terminal's; 2 rows show PC rows 11 and 12 (0-based)
  std::optional<PcScreen> before;  // drawn first, its bytes not checked; none: a whole frame
  PcScreen after;
  std::string bytes;
  GlyphChoice glyphs = {};
};

// For cases on the unchanged capabilities.
void NoChange(TerminalCapabilities&) {}

TEST(FrameEncoder, BytesOfFramesAndChanges) {
  const EncoderCase kCases[] = {
      {"whole frame: cleared in the commonest background (bce), then the rest", NoChange,
       ColourDepth::kSixteen, 2, 80, std::nullopt,
       PcScreen().Text(11, 38, "Menu", 0x1E).Text(12, 38, "Quit", 0x70),
       "\x1b[0;97;44m\x1b[H\x1b[2J\x1b[39G\x1b[93mMenu\n\b\b\b\b\x1b[30;47mQuit"},
      {"whole frame without bce: every cell written, rows joined by the wrap",
       [](TerminalCapabilities& c) {
         // Without background colour erase the clear cannot leave blue cells, so the expected
         // bytes write every cell of both rows: 38 blanks, the text, 76 blanks across the row end,
         // the text, 38 blanks.
         c.erase_keeps_background = false;
         c.plain = "\x1b[m\x0f";
       },
       ColourDepth::kSixteen, 2, 80, std::nullopt,
       PcScreen().Text(11, 38, "Menu", 0x1E).Text(12, 38, "Quit", 0x70),
       "\x1b[m\x1b[H\x1b[2J\x1b[97;44m" + std::string(38, ' ') + "\x1b[93mMenu\x1b[97m" +
           std::string(76, ' ') + "\x1b[30;47mQuit\x1b[97;44m" + std::string(38, ' ')},
      {"whole frame without colours: blanks left to the clear, bold and reverse", NoChange,
       ColourDepth::kNone, 2, 80, std::nullopt,
       PcScreen(0x07).Text(11, 38, "Menu", 0x0F).Text(12, 38, "Quit", 0x70),
       "\x1b[m\x1b[H\x1b[2J\x1b[39G\x1b[1mMenu\n\b\b\b\b\x1b[0;7mQuit"},
      {"highlight move: two picks rewritten, reached by the shortest relative moves", NoChange,
       ColourDepth::kSixteen, 25, 80,
       PcScreen().Text(10, 20, " Alpha  ", 0x70).Text(11, 20, " Beta   ", 0x1F),
       PcScreen().Text(10, 20, " Alpha  ", 0x1F).Text(11, 20, " Beta   ", 0x70),
       "\x1b[A\x1b[5D Alpha  \n\x1b[8D\x1b[30;47m Beta   "},
      {"runs of blanks erased (ech) where that is shorter than writing them, moves included",
       NoChange, ColourDepth::kSixteen, 2, 80, PcScreen().Text(11, 0, "xxxxxxxxxxxxxxxxxxxx", 0x70),
       PcScreen().Text(11, 0, "x", 0x70).Text(11, 5, "x", 0x70).Text(11, 10, "x", 0x70),
       "\x1b[2G\x1b[97;44m    \x1b[C    \x1b[C\x1b[9X"},
      {"no erasing where the cells would not show the pen's background (no bce)",
       [](TerminalCapabilities& c) { c.erase_keeps_background = false; }, ColourDepth::kSixteen, 2,
       80, PcScreen().Text(11, 0, "xxxxxxxxxx", 0x70), PcScreen(), "\x1b[H          "},
      {"a one-cell gap is written again rather than moved over", NoChange, ColourDepth::kSixteen, 2,
       80, PcScreen(), PcScreen().Text(11, 10, "A B", 0x1F), "\x1b[11GA B"},
      {"gaps rewritten up to the length of the shortest move over them (4 cells), moved over "
       "beyond",
       NoChange, ColourDepth::kSixteen, 2, 80, PcScreen(),
       PcScreen().Text(11, 10, "A    B     C", 0x1F), "\x1b[11GA    B\x1b[5CC"},
      {"colour change: bold added to the colour in one sequence", NoChange, ColourDepth::kEight, 2,
       80, PcScreen(0x17), PcScreen(0x17).Text(11, 5, "X", 0x1E), "\x1b[6G\x1b[1;33mX"},
      {"colour change where ncv forbids bold with colours",
       [](TerminalCapabilities& c) { c.attributes_without_colour = kNoColourBold; },
       ColourDepth::kEight, 2, 80, PcScreen(0x17), PcScreen(0x17).Text(11, 5, "X", 0x1E),
       "\x1b[6G\x1b[33mX"},
      {"colour change through setf, which numbers colours as the PC does",
       [](TerminalCapabilities& c) {
         // pc_colour_order tells the encoder that these strings number colours as the PC does.
         c.foreground = "\x1b[3%?%p1%{1}%=%t4%e%p1%{3}%=%t6%e%p1%{4}%=%t1%e%p1%{6}%=%t3%e%p1%d%;m";
         c.background = "\x1b[4%?%p1%{1}%=%t4%e%p1%{3}%=%t6%e%p1%{4}%=%t1%e%p1%{6}%=%t3%e%p1%d%;m";
         c.pc_colour_order = true;
       },
       ColourDepth::kEight, 2, 80, PcScreen(0x17), PcScreen(0x17).Text(11, 0, "R", 0x14),
       "\x1b[31mR"},
      {"attributes off before each move where moves do not keep them (no msgr)",
       [](TerminalCapabilities& c) { c.moves_keep_attributes = false; }, ColourDepth::kSixteen, 2,
       80, PcScreen(), PcScreen().Text(11, 5, "A", 0x1E).Text(12, 5, "B", 0x1E),
       "\x1b[m\x1b[6G\x1b[93;44mA\x1b[m\n\b\x1b[93;44mB"},
      {"bottom-right cell where the wrap waits for the next character (xenl)", NoChange,
       ColourDepth::kSixteen, 2, 80, PcScreen(), PcScreen().Text(12, 79, "Z", 0x1F), "\n\x1b[80GZ"},
      {"bottom-right cell without xenl: written with the wrap off",
       [](TerminalCapabilities& c) { c.wrap_delayed = false; }, ColourDepth::kSixteen, 2, 80,
       PcScreen(), PcScreen().Text(12, 79, "Z", 0x1F), "\n\x1b[80G\x1b[?7lZ\x1b[?7h"},
      {"bottom-right cell without xenl or rmam: one column early, pushed by an insert",
       [](TerminalCapabilities& c) {
         // With no delayed wrap and no wrap or insert mode strings, the expected bytes write the
         // bottom-right cell one column early and push it there with insert_blanks.
         c.wrap_delayed = false;
         c.wrap_on = c.wrap_off = c.insert_on = c.insert_off = "";
       },
       ColourDepth::kSixteen, 2, 80, PcScreen().Text(12, 78, "Y", 0x1F),
       PcScreen().Text(12, 78, "YZ", 0x1F), "\bZ\b\x1b[1@Y"},
      {"not UTF-8: the line-drawing set switched on once for a run of lines, off for text",
       [](TerminalCapabilities& c) {
         // A line-drawing table with the strings that enter and leave that set; with
         // GlyphMode::kLineDrawing the set is switched on once for a run of line characters and
         // off again before text.
         c.line_drawing = "jjkkllmmqqxx";
         c.enter_line_drawing = "\x1b(0";
         c.leave_line_drawing = "\x1b(B";
       },
       ColourDepth::kSixteen,
       2,
       80,
       PcScreen(),
       PcScreen().Text(11, 0, "\xDA\xC4\xC4\xBF", 0x1F).Text(11, 5, "A\xB3\x82", 0x1F),
       "\x1b(0lqqk\x1b(B A\x1b(0x\x1b(B?",
       {GlyphMode::kLineDrawing, ""}},
  };
  for (const EncoderCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh copy per case, so one case's change never reaches the next.
    TerminalCapabilities capabilities = Xterm();
    c.change(capabilities);
    FrameEncoder encoder(capabilities, c.depth, c.rows, c.columns, c.glyphs);
    // The 25 PC rows placed on the terminal's rows and columns; with 2 rows only PC rows 11 and 12
    // are shown, which is why the cases draw there.
    const ScreenPlacement place = PlaceScreen(25, c.rows, c.columns);
    // All cells start unknown, so the first draw has nothing it may skip.
    std::vector<std::uint16_t> shown(80 * 25, kUnknownCell);
    std::string out;
    // The earlier frame's bytes are thrown away; what it leaves is the shown cells and the
    // encoder's state that the changes start from.
    if (c.before) {
      encoder.DrawAll(out, place, shown, c.before->cells);
      out.clear();
      encoder.DrawChanges(out, place, shown, c.after.cells);
    } else {
      encoder.DrawAll(out, place, shown, c.after.cells);
    }
    EXPECT_EQ(out, c.bytes);
    std::string again;
    // shown now holds what the earlier calls sent, so an unchanged frame must produce no bytes.
    encoder.DrawChanges(again, place, shown, c.after.cells);
    EXPECT_EQ(again, "") << "a frame with no change writes nothing";
  }
}

// A font with two wide characters, and each of them in its two cells.
struct WideFont {
  // Each string holds the two cells of one wide character: the code CodeFor gives for it, then the
  // font's right_half code.
  WideFont() {
    zhong = {static_cast<char>(CodeFor(font, U'\u4e2d', true)),
             static_cast<char>(font.table.right_half)};
    wen = {static_cast<char>(CodeFor(font, U'\u6587', true)),
           static_cast<char>(font.table.right_half)};
  }
  PcFont font;
  std::string zhong;
  std::string wen;
};

TEST(FrameEncoder, WideCharactersTakeTwoCells) {
  const WideFont wide;
  const std::string& zhong = wide.zhong;
  // The right half alone, to place it without its left half or in other colours.
  const std::string right_half = zhong.substr(1);
  const struct {
    const char* name;
    int columns;  // the terminal's; 25 rows
    PcScreen before;
    PcScreen after;
    std::string bytes;
    GlyphChoice glyphs = {};
  } kCases[] = {
      {"a pair and the text after it in one run", 80, PcScreen(),
       PcScreen().Text(3, 10, "A" + zhong + "B", 0x1F), "\x1b[4;11HA\u4e2dB"},
      {"a changed pair, and a change right after it without a move", 80,
       PcScreen().Text(3, 10, "A" + zhong + "B", 0x1F),
       PcScreen().Text(3, 10, "A" + wide.wen + "C", 0x1F), "\b\b\b\u6587C"},  // from after "B"
      {"a changed pair: the cursor known to be after its right half", 80,
       PcScreen().Text(3, 10, "A" + zhong + "B", 0x1F).Text(3, 16, "x", 0x1F),
       PcScreen().Text(3, 10, "A" + wide.wen + "B", 0x1F).Text(3, 16, "y", 0x70),
       "\x1b[6D\u6587B  \x1b[30;47my"},  // the gap rewritten from after the pair
      {"a pair highlighted: both halves in one write", 80, PcScreen().Text(3, 10, zhong, 0x1F),
       PcScreen().Text(3, 10, zhong, 0x70), "\b\b\x1b[30;47m\u4e2d"},
      {"a left half overwritten: its right half alone", 80, PcScreen().Text(3, 10, zhong, 0x1F),
       PcScreen().Text(3, 10, "x" + right_half, 0x1F), "\b\bx?"},
      {"a right half in other colours than its left", 80, PcScreen(),
       PcScreen().Text(3, 10, zhong.substr(0, 1), 0x1F).Text(3, 11, right_half, 0x70),
       "\x1b[4;11H?\x1b[30;47m?"},
      {"a pair cut by the terminal's last column", 70, PcScreen(),
       PcScreen().Text(3, 74, zhong, 0x1F), "\x1b[4;70H?"},
      {"a pair on a terminal that is not UTF-8: as wide a stand-in",
       80,
       PcScreen(),
       PcScreen().Text(3, 10, "A" + zhong + "B", 0x1F),
       "\x1b[4;11HA??B",
       {GlyphMode::kAscii, ""}},
  };
  // The same steps as the cases above, but always with an earlier frame, sixteen colours and 25
  // rows.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TerminalCapabilities capabilities = Xterm();
    FrameEncoder encoder(capabilities, ColourDepth::kSixteen, 25, c.columns, c.glyphs);
    // The font's table is handed over before any drawing, so the encoder reads the pairs with it.
    encoder.UseFont(wide.font.table);
    // 25 PC rows on a terminal of 25 rows, so every PC row is shown.
    const ScreenPlacement place = PlaceScreen(25, 25, c.columns);
    std::vector<std::uint16_t> shown(80 * 25, kUnknownCell);
    std::string out;
    encoder.DrawAll(out, place, shown, c.before.cells);
    out.clear();
    encoder.DrawChanges(out, place, shown, c.after.cells);
    EXPECT_EQ(out, c.bytes);
    std::string again;
    encoder.DrawChanges(again, place, shown, c.after.cells);
    EXPECT_EQ(again, "") << "a frame with no change writes nothing";
  }
}

}  // namespace
}  // namespace taviron
