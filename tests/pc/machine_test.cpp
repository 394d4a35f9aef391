/*
 * Tests the emulated PC hardware that a program reaches through VideoBios, the CGA status port,
 * video memory and the mouse driver, each on a machine set up by Start. Registers are passed by
 * reference and hold the service's answer after each call. The video_log counters on Pc() record
 * how the program touched the hardware: status reads, buffer accesses outside a retrace, and
 * accesses made with interrupts on.
 */
#include "pc/machine.h"

#include <gtest/gtest.h>

#include "pc_fixture.h"

namespace taviron {
namespace {

using MachineTest = PcTest;

TEST_F(MachineTest, AdapterProbesAnswerAsTheHardwareWould) {
  const struct {
    Adapter adapter;
    bool state_size, addressing, ega_info;
  } cases[] = {
      {Adapter::kVga, true, true, true},
      {Adapter::kEga, false, false, true},
      {Adapter::kCga, false, false, false},
      {Adapter::kMda, false, false, false},
  };
  for (const auto& c : cases) {
    Start({.adapter = c.adapter});
    // AX 1C00h asks for the VGA state-save size, and AL comes back as 1Ch only when it is
    // supported. AX 1200h with BL 32h works the same way, and with BL 10h an EGA changes CX from
    // its sentinel 0xFFFF.
    Registers state{.ax = 0x1C00, .cx = 7};
    VideoBios(state);
    EXPECT_EQ(state.al() == 0x1C, c.state_size);
    Registers addressing{.ax = 0x1200, .bx = 0x32};
    VideoBios(addressing);
    EXPECT_EQ(addressing.al() == 0x12, c.addressing);
    Registers info{.ax = 0x1200, .bx = 0x10, .cx = 0xFFFF};
    VideoBios(info);
    EXPECT_EQ(info.cx != 0xFFFF, c.ega_info);
  }
}

TEST_F(MachineTest, CursorServicesAndModeQuery) {
  Start({.video_mode = 7, .cursor_column = 5, .cursor_row = 3});
  Registers query{.ax = 0x0F00};
  VideoBios(query);
  EXPECT_EQ(query.al(), 7);
  // BH holds the active display page, which is 0 here.
  EXPECT_EQ(query.bx >> 8, 0);
  Registers shape{.ax = 0x0100, .cx = 0x2607};
  VideoBios(shape);
  // DH 0x0A is row 10 and DL 0x14 is column 20, both counted from zero.
  Registers place{.ax = 0x0200, .dx = 0x0A14};
  VideoBios(place);
  Registers read{.ax = 0x0300};
  VideoBios(read);
  EXPECT_EQ(read.cx, 0x2607);  // the BIOS keeps bit 5 of the top line
  EXPECT_EQ(read.dx, 0x0A14);
}

TEST_F(MachineTest, StatusPortAdvancesThroughRetraces) {
  Start({.adapter = Adapter::kCga});
  int horizontal = 0, vertical = 0;
  for (int i = 0; i < 1000; ++i) {
    // Bit 0 is set in any retrace and bit 3 only in the vertical one, so a vertical reading must
    // also have bit 0. Successive reads move the state on, so 1000 reads pass through both kinds
    // of retrace.
    const std::uint8_t status = ReadStatusPort();
    if (status & 0x08) {
      ++vertical;
      EXPECT_TRUE(status & 0x01);
    } else if (status & 0x01) {
      ++horizontal;
    }
  }
  EXPECT_GT(horizontal, 100);
  EXPECT_GT(vertical, 10);
  EXPECT_EQ(Pc().video_log.status_reads, 1000u);
}

TEST_F(MachineTest, BufferAccessesAreCheckedAgainstRetraceAndInterrupts) {
  Start({.adapter = Adapter::kCga});
  WriteVideoCell(kColourSegment, 0, 0x0741);  // no wait at all
  DisableInterrupts();
  // Spinning until bit 0 is set places the next write inside a retrace.
  while (!(ReadStatusPort() & 1)) {
  }
  WriteVideoCell(kColourSegment, 2, 0x0742);  // inside a retrace
  WriteVideoCell(kColourSegment, 4, 0x0743);  // same retrace used twice
  EnableInterrupts();
  // The first write counts as outside a retrace with interrupts on. The third counts as outside
  // too, because one retrace serves only one access: 2 outside in all, 1 with interrupts on.
  EXPECT_EQ(Pc().video_log.buffer_accesses, 3u);
  EXPECT_EQ(Pc().video_log.accesses_outside_retrace, 2u);
  EXPECT_EQ(Pc().video_log.accesses_with_interrupts_on, 1u);
}

TEST_F(MachineTest, EveryOffsetOfBothSegmentsStaysInVideoMemory) {
  Start({});
  // A cell write puts the character at the offset and the attribute at offset+1, and offsets wrap
  // within the 64 KiB segment.
  WriteVideoCell(kColourSegment, 0xFFFF, 0x1F41);  // attribute byte wraps to offset 0
  EXPECT_EQ(ReadVideoByte(kColourSegment, 0xFFFF), 0x41);
  EXPECT_EQ(ReadVideoByte(kColourSegment, 0x0000), 0x1F);
  // 100 cells from 0xFFF0 take 200 bytes and wrap past 0xFFFF. bytes[2] is offset 0x0000, which
  // falls on a character byte and so reads ' '.
  FillVideoCells(kMonoSegment, 0xFFF0, 0x0720, 100);
  std::uint8_t bytes[4];
  CopyFromVideo(kMonoSegment, 0xFFFE, bytes, sizeof bytes);
  EXPECT_EQ(bytes[2], ' ');
}

TEST_F(MachineTest, MouseDriverOnlyWhenInstalled) {
  Start({.mouse_vector_set = false});
  // A zero vector word means no driver is installed.
  EXPECT_EQ(MouseVectorWord(), 0);
  Start({.mouse_vector_set = true, .mouse_driver_answers = true});
  EXPECT_NE(MouseVectorWord(), 0);
  Registers reset{.ax = 0};
  MouseDriver(reset);
  EXPECT_NE(reset.ax, 0);
  // Function 4 places the pointer at 319,103. Moving by -8,24 makes poll function 3 return
  // 311,127, with BX 3 for both buttons down.
  Registers place{.ax = 4, .cx = 319, .dx = 103};
  MouseDriver(place);
  MoveMouse(Pc(), -8, 24);
  SetMouseButtons(Pc(), 3);
  Registers poll{.ax = 3};
  MouseDriver(poll);
  EXPECT_EQ(poll.cx, 311);
  EXPECT_EQ(poll.dx, 127);
  EXPECT_EQ(poll.bx, 3);
  MoveMouse(Pc(), -10000, 10000);  // clamped to the screen
  MouseDriver(poll);
  EXPECT_EQ(poll.cx, 0);
  // 199 is the last line of the 200-line range, and x stops at 0.
  EXPECT_EQ(poll.dx, 199);
}

}  // namespace
}  // namespace taviron
