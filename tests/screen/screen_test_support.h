// Shared set-up for the screen toolkit tests: a fresh virtual PC with the
// toolkit started, a known picture on the screen, and whole-memory snapshots.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "../run_screen.h"
#include "common/colours.h"
#include "hosts/memory/memory_host.h"
#include "pc/machine.h"
#include "pc/pc_run.h"
#include "pc/startup.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace taviron {

// A row of a frame as its characters: the left one, count times the fill,
// the right one.
inline std::string FrameRow(char left, char fill, int count, char right) {
  std::string row(1, left);
  row.append(static_cast<std::size_t>(count), fill);
  row += right;
  return row;
}

inline const MachineConfig kCgaMachine{.adapter = Adapter::kCga};
inline const MachineConfig kEgaMachine{.adapter = Adapter::kEga};
inline const MachineConfig kVgaMachine{.adapter = Adapter::kVga};
inline const MachineConfig kMonoMachine{.adapter = Adapter::kMda, .video_mode = 7};

class ScreenTest : public ::testing::Test {
 protected:
  // The PC and the screen toolkit's state, nothing above them.
  struct ScreenRun {
    PcRun pc;
    RunPart<VideoState> video;
    RunPart<WindowStack> windows;
  };

  void Start(const MachineConfig& config = kVgaMachine) {
    BeginNewRun(run_);
    StartPc(host_, config);
    VideoStartup();
    WindowsStartup();
  }

  // Every cell of the displayed page gets its own character and attribute,
  // written through the PC so that the picture does not depend on the
  // code under test.
  static void PaintPattern() {
    std::vector<std::uint8_t> cells(2 * 80 * 50);
    for (std::size_t i = 0; i < cells.size() / 2; ++i) {
      cells[2 * i] = static_cast<std::uint8_t>('!' + i % 90);
      cells[2 * i + 1] = static_cast<std::uint8_t>(0x10 + i % 0x6F);
    }
    CopyToVideo(DisplayedSegment(), 0, cells.data(), static_cast<std::uint32_t>(cells.size()));
    Pc().video_log = {};
  }

  // All of video memory, B000h and B800h segments alike.
  static std::vector<std::uint8_t> VideoSnapshot() {
    const auto& memory = Pc().video_memory;
    return {memory.begin(), memory.end()};
  }

  // The attributes of columns first..last of a row.
  static std::vector<std::uint8_t> AttributeSpan(int first, int last, int row) {
    std::vector<std::uint8_t> attributes;
    for (int column = first; column <= last; ++column) {
      attributes.push_back(ScreenAttribute(column, row));
    }
    return attributes;
  }

  MemoryHost host_;
  std::unique_ptr<ScreenRun> run_;
};

}  // namespace taviron
