// The bytes that turn what a terminal shows into the PC screen: only the
// cells that differ, each run of them reached by the cheapest cursor move the
// terminal offers, each change of colours and attributes as one SGR sequence
// where the terminal's strings allow joining them. The encoder keeps track of
// where the terminal's cursor is and what it writes with; it only appends to
// a string, so that tables of cases check it without a terminal.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/cursor_moves.h"
#include "hosts/terminal/numeric_capability.h"
#include "hosts/terminal/terminal_database.h"
#include "hosts/terminal/terminal_glyphs.h"
#include "hosts/terminal/terminal_view.h"
#include "pc/pc_font.h"
#include "seam/screen_shape.h"

namespace taviron {

// The colours and attributes the terminal writes with.
struct Pen {
  short foreground = -1;  // terminal colour (ANSI order); -1 the terminal's default
  short background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const Pen&) const = default;
};

// One part of a capability string: the parameters of one SGR sequence
// ("ESC [ ... m", joinable with others), or bytes to send as they are.
struct CapabilityPart {
  bool sgr = false;
  std::string text;
};
using CapabilityParts = std::vector<CapabilityPart>;

// Splits a capability string into its SGR sequences and the bytes between.
CapabilityParts SplitSgr(std::string_view text);

// A cell of the copy of what the terminal shows that nobody knows (after a
// clear in colours the cells show none of the PC's). No PC cell takes this
// form in the copy: see FrameEncoder::ShownForm.
constexpr std::uint16_t kUnknownCell = 0;

class FrameEncoder {
 public:
  // `capabilities` must outlive the encoder.
  FrameEncoder(const TerminalCapabilities& capabilities, ColourDepth depth, int rows, int columns,
               const GlyphChoice& glyphs = {});

  // The characters the codes show from now on: the run's font.
  void UseFont(const FontTable& font);
  // The terminal's new size; where the cursor is becomes unknown.
  void Resize(int rows, int columns);
  // After output that is not a frame: where the cursor is and what the
  // terminal writes with are unknown, so the next move is absolute.
  void Forget();
  GlyphMode glyph_mode() const { return glyphs_.mode(); }
  // The terminal's own character set again where the line-drawing set is on.
  void EndLineDrawing(std::string& out);

  // The form of a PC cell (character, attribute in the high byte) in the copy
  // of what the terminal shows: cells that look alike by their character
  // have one form.
  std::uint16_t ShownForm(std::uint16_t cell) const;
  const Pen& PenOf(std::uint8_t attribute) const { return pens_[attribute]; }

  // `shown` and `cells` hold whole PC screens, 80 cells a row; the placement
  // says which of them the terminal shows where. DrawAll clears the terminal
  // first; both leave `shown` equal to what the terminal shows. The screen
  // row `last_row` (if shown) is drawn after the others.
  void DrawAll(std::string& out, const ScreenPlacement& place, std::span<std::uint16_t> shown,
               std::span<const std::uint16_t> cells, int last_row = -1);
  void DrawChanges(std::string& out, const ScreenPlacement& place, std::span<std::uint16_t> shown,
                   std::span<const std::uint16_t> cells, int last_row = -1);

  void MoveTo(std::string& out, int row, int column);
  void UsePen(std::string& out, const Pen& pen);
  // A cell's glyph in its colours where the cursor is.
  void Write(std::string& out, std::uint16_t cell);

 private:
  struct Cursor {
    int row = -1;  // -1: unknown
    int column = 0;
    bool wrapped = false;  // after the last column: text goes on here, moves must be absolute
  };

  bool IsWide(std::uint16_t cell) const;
  std::span<const std::uint16_t> WholeCharacters(std::span<const std::uint16_t> cells,
                                                 std::size_t end);
  std::optional<CursorPlace> KnownPlace() const;
  void MoveToWrite(std::string& out, int row, int column);
  void DrawRow(std::string& out, int row, int left, std::span<std::uint16_t> shown_row,
               std::span<const std::uint16_t> cells_row);
  std::size_t WriteRun(std::string& out, std::span<std::uint16_t> shown_row,
                       std::span<const std::uint16_t> cells_row, std::size_t column);
  bool RewriteGap(std::string& out, int row, int column, int left,
                  std::span<const std::uint16_t> shown_row,
                  std::span<const std::uint16_t> cells_row);
  void DrawLastCell(std::string& out, std::uint16_t cell, std::uint16_t before);
  std::size_t EraseBlanks(std::string& out, std::span<std::uint16_t> shown_after,
                          std::span<const std::uint16_t> cells_after);
  bool Erases(const Pen& pen) const;
  const TerminalGlyph& GlyphOf(std::uint8_t code);
  void AppendGlyph(std::string& out, std::uint16_t cell);
  std::size_t GlyphLength(std::uint16_t cell);
  void SwitchLineDrawing(std::string& out, bool on);
  void Advance(int cells);
  const CapabilityParts& ColourParts(std::array<std::optional<CapabilityParts>, 16>& parts,
                                     const std::string& capability, short colour);
  std::uint16_t ClearedCell(const ScreenPlacement& place, std::span<const std::uint16_t> cells,
                            Pen& pen) const;

  const TerminalCapabilities& capabilities_;
  int rows_;
  int columns_;
  Cursor cursor_;
  bool pen_known_ = false;
  Pen pen_;
  CursorMoves moves_;
  GlyphEncoder glyphs_;
  int line_drawing_ = -1;    // the line-drawing set is on (1), off (0), or unknown (-1)
  NumericCapability erase_;  // ech
  NumericCapability insert_blanks_;
  std::array<Pen, 256> pens_{};
  std::array<bool, 256> hidden_{};
  CapabilityParts reset_, bold_, blink_, reverse_;
  // The colours' SGR parts, made when a colour is first used.
  std::array<std::optional<CapabilityParts>, 16> foreground_, background_;
  std::vector<const CapabilityPart*> pen_parts_;  // UsePen's list, kept to save allocations
  FontTable font_;
  std::array<TerminalGlyph, 256> glyphs_of_codes_{};  // by GlyphOf, where `encoded_` says so
  std::bitset<256> encoded_;
  std::array<std::uint16_t, kScreenColumns> row_{};  // a row with its wide characters checked
};

}  // namespace taviron
