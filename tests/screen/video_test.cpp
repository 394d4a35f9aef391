#include "screen/video.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../run_screen.h"
#include "screen_test_support.h"

namespace taviron {
namespace {

using VideoTest = ScreenTest;

TEST_F(VideoTest, StartupFindsTheBufferAndWhetherToWaitForRetrace) {
  struct Case {
    Adapter adapter;
    std::uint8_t mode;
    std::uint16_t segment;
    bool retrace_wait;
  };
  for (const Case& c : {
           Case{Adapter::kMda, 7, kMonoSegment, false},
           Case{Adapter::kEga, 7, kMonoSegment, false},
           Case{Adapter::kVga, 7, kMonoSegment, false},
           Case{Adapter::kCga, 3, kColourSegment, true},
           Case{Adapter::kCga, 1, kColourSegment, true},  // 40 columns
           Case{Adapter::kCga, 6, kColourSegment, true},  // graphics, made mode 3 at start-up
           Case{Adapter::kEga, 3, kColourSegment, false},
           Case{Adapter::kVga, 3, kColourSegment, false},
           Case{Adapter::kVga, 0x13, kColourSegment, false},
       }) {
    SCOPED_TRACE(testing::Message() << "adapter " << static_cast<int>(c.adapter) << " mode "
                                    << static_cast<int>(c.mode));
    Start({.adapter = c.adapter, .video_mode = c.mode});
    EXPECT_EQ(Video().VideoBufferSegment, c.segment);
    EXPECT_EQ(Video().RetraceWait, c.retrace_wait);
  }
}

TEST_F(VideoTest, EgaOrBetterIsFoundByAnyOfTheThreeProbes) {
  // The VGA answers the first probe, the EGA only the third.
  for (const auto& [adapter, expected] :
       {std::pair{Adapter::kMda, false}, std::pair{Adapter::kCga, false},
        std::pair{Adapter::kEga, true}, std::pair{Adapter::kVga, true}}) {
    Start({.adapter = adapter});
    EXPECT_EQ(HasEgaOrBetter(), expected) << static_cast<int>(adapter);
  }
}

TEST_F(VideoTest, TextRowCountReadsTheBiosRowsByteOnEveryCall) {
  Start();
  for (const auto& [rows_minus_one, expected] :
       {std::pair<int, int>{24, 25}, {42, 43}, {49, 50}, {27, 25}, {0, 25}, {255, 25}, {43, 25}}) {
    Pc().bios_rows_minus_one = static_cast<std::uint8_t>(rows_minus_one);
    EXPECT_EQ(TextRowCount(), expected) << rows_minus_one;
  }
}

TEST_F(VideoTest, AttributesAndCellOffsetsKeepTheirLowBits) {
  struct Case {
    int first, second;  // foreground and background, or column and row
    int attribute, offset;
  };
  for (const Case& c : {
           Case{15, 1, 0x1F, 0x001C},
           Case{7, 0, 0x07, 0xFF6C},  // row 0: the last row of the 16-bit segment
           Case{14, 4, 0x4E, 0x01FA},
           Case{15, 15, 0xFF, 0x08DC},
           Case{7, 16, 0x07, 0x096C},
           Case{0x107, 2, 0x27, 0x00AC},  // only the low bytes count
           Case{1, 1, 0x11, 0x0000},
           Case{80, 25, 0xD0, 0x0F9E},
           Case{0, 1, 0x10, 0xFFFE},
       }) {
    SCOPED_TRACE(testing::Message() << c.first << "," << c.second);
    EXPECT_EQ(ComposeAttribute(c.first, c.second), c.attribute);
    EXPECT_EQ(CellOffset(c.first, c.second), c.offset);
  }
}

// Both a colour machine that waits for retrace and one that does not must
// produce the same screen.
struct ColourAdapter {
  const char* name;
  MachineConfig config;
};
// Names a case in test listings ("/Cga") instead of the bytes of its set-up.
void PrintTo(const ColourAdapter& adapter, std::ostream* out) { *out << adapter.name; }

class VideoOnEachAdapter : public ScreenTest, public testing::WithParamInterface<ColourAdapter> {};

TEST_P(VideoOnEachAdapter, PrimitivesWriteConsecutiveCellsAcrossRowEnds) {
  Start(GetParam().config);
  PaintPattern();
  const std::string row4 = ScreenRowText(4);
  const std::string row5 = ScreenRowText(5);

  PutText(75, 3, 0x1E, "ABCDEFGHIJ");
  EXPECT_EQ(ScreenSpan(75, 80, 3), "ABCDEF");
  EXPECT_EQ(ScreenSpan(1, 4, 4), "GHIJ");
  EXPECT_EQ(ScreenSpan(5, 80, 4), row4.substr(4));
  EXPECT_EQ(AttributeSpan(79, 80, 3), (std::vector<std::uint8_t>{0x1E, 0x1E}));
  EXPECT_EQ(AttributeSpan(1, 4, 4), std::vector<std::uint8_t>(4, 0x1E));

  const std::vector<std::uint8_t> attributes_before = AttributeSpan(1, 80, 5);
  PutChars(78, 4, "wxyz");  // overlaps the run above, on rows 4 and 5
  EXPECT_EQ(ScreenSpan(78, 80, 4), "wxy");
  EXPECT_EQ(ScreenChar(1, 5), 'z');
  EXPECT_EQ(AttributeSpan(1, 80, 5), attributes_before);

  PutAttributes(79, 5, 0x4F, 5);
  EXPECT_EQ(AttributeSpan(79, 80, 5), (std::vector<std::uint8_t>{0x4F, 0x4F}));
  EXPECT_EQ(AttributeSpan(1, 3, 6), std::vector<std::uint8_t>(3, 0x4F));
  EXPECT_NE(ScreenAttribute(4, 6), 0x4F);
  EXPECT_EQ(ScreenSpan(1, 80, 5).substr(1), row5.substr(1));  // characters stay
}

TEST_P(VideoOnEachAdapter, EmptyTextsAndZeroCountsWriteNothing) {
  Start(GetParam().config);
  PaintPattern();
  const std::vector<std::uint8_t> before = VideoSnapshot();
  PutText(10, 10, 0x70, "");
  PutChars(10, 10, "");
  PutAttributes(10, 10, 0x70, 0);
  PutAttributes(10, 10, 0x70, 0x10000);  // a 16-bit count of 0
  std::array<std::uint8_t, 4> buffer{1, 2, 3, 4};
  MemoryToScreen(buffer, CellOffset(10, 10), 0);
  ScreenToMemory(CellOffset(10, 10), buffer, 0);
  EXPECT_EQ(VideoSnapshot(), before);
  EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

TEST_P(VideoOnEachAdapter, CellCopiesRoundTripAndStopAtTheBufferEnd) {
  Start(GetParam().config);
  PaintPattern();
  const std::string row2 = ScreenRowText(2);

  std::array<std::uint8_t, 12> saved{};
  saved.fill(0xEE);
  ScreenToMemory(CellOffset(79, 2), std::span(saved).first(10), 40);  // only 5 cells fit
  EXPECT_EQ(saved[0], ScreenChar(79, 2));
  EXPECT_EQ(saved[1], ScreenAttribute(79, 2));
  EXPECT_EQ(saved[8], ScreenChar(3, 3));
  EXPECT_EQ(saved[9], ScreenAttribute(3, 3));
  EXPECT_EQ(saved[10], 0xEE);
  EXPECT_EQ(saved[11], 0xEE);

  const std::array<std::uint8_t, 6> cells{'p', 0x21, 'q', 0x32, 'r', 0x43};
  MemoryToScreen(cells, CellOffset(10, 2), 100);  // only 3 cells come from memory
  EXPECT_EQ(ScreenSpan(10, 12, 2), "pqr");
  EXPECT_EQ(AttributeSpan(10, 12, 2), (std::vector<std::uint8_t>{0x21, 0x32, 0x43}));
  EXPECT_EQ(ScreenSpan(13, 80, 2), row2.substr(12));
}

TEST_P(VideoOnEachAdapter, RunsPastTheSegmentEndWrapAroundInsideIt) {
  Start(GetParam().config);
  PaintPattern();
  std::string text(100, 'a');
  for (std::size_t i = 80; i < 100; ++i) text[i] = static_cast<char>('A' + (i - 80));
  PutText(1, 0, 0x5A, ShortString<255>(text));  // row 0 starts 160 bytes before the segment's end
  EXPECT_EQ(ScreenSpan(1, 20, 1), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(ScreenAttribute(20, 1), 0x5A);
  PutAttributes(80, 255, 0x3C, 0xFFFF);  // nearly twice round the segment
  EXPECT_EQ(ScreenAttribute(1, 1), 0x3C);
  EXPECT_EQ(ScreenAttribute(80, 25), 0x3C);
  EXPECT_EQ(ScreenChar(1, 1), 'A');
}

TEST_P(VideoOnEachAdapter, CursorIsPlacedShapedAndReadThroughTheBios) {
  Start(GetParam().config);
  PlaceCursor(10, 5);
  EXPECT_EQ(Pc().cursor_column, 9);
  EXPECT_EQ(Pc().cursor_row, 4);
  ShapeCursor(0x20 | 6, 0x17);  // hidden through bit 5
  const CursorState read = ReadCursor();
  EXPECT_EQ(read.column, 10);
  EXPECT_EQ(read.row, 5);
  EXPECT_EQ(read.top, 6);  // restoring it shows the cursor again
  EXPECT_EQ(read.bottom, 7);

  HideCursor();
  EXPECT_EQ(Pc().cursor_top, 14);
  EXPECT_EQ(Pc().cursor_bottom, 0);
  EXPECT_EQ(ReadCursor().top, 14);  // stays hidden when restored
  EXPECT_EQ(ReadCursor().bottom, 0);

  ShowCursor();
  EXPECT_EQ(Pc().cursor_top, 6);
  EXPECT_EQ(Pc().cursor_bottom, 7);
}

INSTANTIATE_TEST_SUITE_P(ColourAdapters, VideoOnEachAdapter,
                         testing::Values(ColourAdapter{"Cga", kCgaMachine},
                                         ColourAdapter{"Vga", kVgaMachine},
                                         ColourAdapter{"Ega", kEgaMachine}));

TEST_F(VideoTest, MonochromeBufferIsWrittenAndShowsItsCursorShape) {
  Start(kMonoMachine);
  PutText(1, 1, 0x70, "mono");
  EXPECT_EQ(ScreenSpan(1, 4, 1), "mono");
  EXPECT_EQ(ScreenAttribute(4, 1), 0x70);
  EXPECT_EQ(Pc().video_log.status_reads, 0u);
  ShowCursor();
  EXPECT_EQ(Pc().cursor_top, 12);
  EXPECT_EQ(Pc().cursor_bottom, 13);
}

// One call of each primitive that touches the buffer, with how many cells it
// touches.
struct BufferUse {
  const char* name;
  std::function<void()> run;
  std::uint64_t cells;
};

std::vector<BufferUse> EachPrimitive() {
  static std::array<std::uint8_t, 40> memory{};
  return {
      {"PutText", [] { PutText(5, 5, 0x1F, "twelve chars"); }, 12},
      {"PutChars", [] { PutChars(5, 5, "seven c"); }, 7},
      {"PutAttributes", [] { PutAttributes(78, 5, 0x2E, 9); }, 9},
      {"ScreenToMemory", [] { ScreenToMemory(CellOffset(1, 7), memory, 20); }, 20},
      {"MemoryToScreen", [] { MemoryToScreen(memory, CellOffset(1, 9), 20); }, 20},
  };
}

TEST_F(VideoTest, WithRetraceWaitEveryCellIsOneAccessInsideRetraceWithInterruptsOff) {
  for (const BufferUse& use : EachPrimitive()) {
    SCOPED_TRACE(use.name);
    Start(kCgaMachine);
    use.run();
    const VideoAccessLog& log = Pc().video_log;
    EXPECT_EQ(log.buffer_accesses, use.cells);
    EXPECT_EQ(log.accesses_outside_retrace, 0u);
    EXPECT_EQ(log.accesses_with_interrupts_on, 0u);
    EXPECT_GE(log.status_reads, use.cells);
    EXPECT_TRUE(Pc().interrupts_enabled);
  }
}

TEST_F(VideoTest, WithoutRetraceWaitRowsAreBlockCopiesWithoutStatusReads) {
  for (const MachineConfig& config : {kVgaMachine, kEgaMachine, kMonoMachine}) {
    for (const BufferUse& use : EachPrimitive()) {
      SCOPED_TRACE(use.name);
      Start(config);
      use.run();
      EXPECT_EQ(Pc().video_log.status_reads, 0u);
      EXPECT_EQ(Pc().video_log.buffer_accesses, 0u);  // no per-cell accesses
      EXPECT_TRUE(Pc().interrupts_enabled);
    }
  }
}

// The emulated beam spends four status reads on each scan line, the last in
// horizontal retrace, and the last 2 of every 32 lines in vertical retrace.
// A wait starts where the beam stands and ends at the next retrace; one that
// finds a horizontal retrace already under way waits for the one after it.
TEST_F(VideoTest, RetraceWaitFollowsTheBeam) {
  struct Case {
    int reads_before;
    std::uint64_t reads_for_one_cell;
  };
  for (const Case& c : {
           Case{0, 4},              // drawing: wait for this line's horizontal retrace
           Case{1, 3}, Case{3, 5},  // in a horizontal retrace: wait for the next one
           Case{119, 2},  // horizontal retrace just before vertical: vertical ends the wait
           Case{120, 1},  // vertical retrace: access at once
           Case{127, 1}, Case{128, 4},  // the next frame draws again
       }) {
    SCOPED_TRACE(c.reads_before);
    Start(kCgaMachine);
    for (int i = 0; i < c.reads_before; ++i) ReadStatusPort();
    Pc().video_log = {};
    PutText(1, 1, 0x07, "x");
    EXPECT_EQ(Pc().video_log.status_reads, c.reads_for_one_cell);
    EXPECT_EQ(Pc().video_log.accesses_outside_retrace, 0u);
  }
}

}  // namespace
}  // namespace taviron
