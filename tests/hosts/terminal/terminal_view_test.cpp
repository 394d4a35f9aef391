#include "hosts/terminal/terminal_view.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace taviron {
namespace {

TEST(TerminalView, AttributesBecomeTerminalColoursAndAttributes) {
  const struct {
    std::uint8_t attribute;
    ColourDepth depth;
    short foreground, background;
    bool bold, blink, reverse, hidden;
  } kCases[] = {
      // Sixteen colours: bright foregrounds are colours of their own.
      {0x07, ColourDepth::kSixteen, 7, 0, false, false, false, false},
      {0x1E, ColourDepth::kSixteen, 11, 4, false, false, false, false},  // yellow on blue
      {0x4E, ColourDepth::kSixteen, 11, 1, false, false, false, false},  // yellow on red
      {0x36, ColourDepth::kSixteen, 3, 6, false, false, false, false},   // brown on cyan
      {0x8F, ColourDepth::kSixteen, 15, 0, false, true, false, false},   // blinking white
      {0x08, ColourDepth::kSixteen, 8, 0, false, false, false, false},   // dark grey
      // Eight colours: bright shows as bold.
      {0x1E, ColourDepth::kEight, 3, 4, true, false, false, false},
      {0x0F, ColourDepth::kEight, 7, 0, true, false, false, false},
      {0x70, ColourDepth::kEight, 0, 7, false, false, false, false},
      // No colours: a background is reverse video, brightness bold.
      {0x70, ColourDepth::kNone, 7, 0, false, false, true, false},
      {0x7F, ColourDepth::kNone, 7, 0, true, false, true, false},
      {0x0F, ColourDepth::kNone, 7, 0, true, false, false, false},
      {0x00, ColourDepth::kNone, 7, 0, false, false, false, true},
      {0x77, ColourDepth::kEight, 7, 7, false, false, false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << "attribute " << int{c.attribute} << " depth " << static_cast<int>(c.depth));
    const CellStyle style = StyleOf(c.attribute, c.depth);
    EXPECT_EQ(style.foreground, c.foreground);
    EXPECT_EQ(style.background, c.background);
    EXPECT_EQ(style.bold, c.bold);
    EXPECT_EQ(style.blink, c.blink);
    EXPECT_EQ(style.reverse, c.reverse);
    EXPECT_EQ(style.hidden, c.hidden);
  }
}

// Every colour combination gets a pair of its own within the pairs the
// terminal is asked for, and pair 0 (the terminal's light grey on black
// unless told otherwise) only serves light grey on black.
TEST(TerminalView, ColourPairsAreDistinctAndInRange) {
  for (const ColourDepth depth : {ColourDepth::kEight, ColourDepth::kSixteen}) {
    std::map<short, std::pair<short, short>> colours_of_pair;
    for (int attribute = 0; attribute < 0x100; ++attribute) {
      const CellStyle style = StyleOf(static_cast<std::uint8_t>(attribute), depth);
      ASSERT_GE(style.pair, 0);
      ASSERT_LT(style.pair, PairsNeeded(depth));
      const auto colours = std::make_pair(style.foreground, style.background);
      const auto [entry, added] = colours_of_pair.emplace(style.pair, colours);
      EXPECT_EQ(entry->second, colours) << "pair " << style.pair << " serves two combinations";
    }
    EXPECT_EQ(colours_of_pair.size(), static_cast<std::size_t>(PairsNeeded(depth)));
    EXPECT_EQ(colours_of_pair[0], std::make_pair(short{7}, short{0}));
  }
}

TEST(TerminalView, OnlyBlanksOnBlackShowNothing) {
  const std::pair<std::uint16_t, bool> kCases[] = {
      {0x0720, true},  {0x0700, true},  {0x07FF, true},         {0x0F20, true}, {0x8720, true},
      {0x1720, false}, {0x0741, false}, {0x0000 | 0xB0, false}, {0x7020, false}};
  for (const auto& [cell, nothing] : kCases) EXPECT_EQ(ShowsNothing(cell), nothing) << cell;
}

}  // namespace
}  // namespace taviron
