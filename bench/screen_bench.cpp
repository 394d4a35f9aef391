// Full-screen fills and full-screen windows on an adapter that needs no
// retrace wait (VGA) and on one that waits for every cell (CGA).
#include <benchmark/benchmark.h>

#include "common/colours.h"
#include "hosts/memory/memory_host.h"
#include "pc/machine.h"
#include "pc/pc_run.h"
#include "pc/startup.h"
#include "screen/boxes.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace taviron {
namespace {

// The PC and the screen toolkit's state, nothing above them.
struct ScreenRun {
  PcRun pc;
  RunPart<VideoState> video;
  RunPart<WindowStack> windows;
};

std::unique_ptr<ScreenRun> StartScreen(MemoryHost& host, Adapter adapter) {
  auto run = std::make_unique<ScreenRun>();
  StartPc(host, {.adapter = adapter});
  VideoStartup();
  WindowsStartup();
  return run;
}

void FullScreenFillRect(benchmark::State& state, Adapter adapter) {
  MemoryHost host;
  const auto run = StartScreen(host, adapter);
  for (auto _ : state) {
    FillRect(1, 1, 80, 25, kLightGrey, kBlue, 176);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 80 * 25);
}

void FullScreenWindow(benchmark::State& state, Adapter adapter) {
  MemoryHost host;
  const auto run = StartScreen(host, adapter);
  for (auto _ : state) {
    OpenWindow(1, 1, 80, 25, kWhite, kBlue, 2);
    CloseWindow();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 80 * 25);
}

BENCHMARK_CAPTURE(FullScreenFillRect, vga, Adapter::kVga);
BENCHMARK_CAPTURE(FullScreenFillRect, cga, Adapter::kCga);
BENCHMARK_CAPTURE(FullScreenWindow, vga, Adapter::kVga);
BENCHMARK_CAPTURE(FullScreenWindow, cga, Adapter::kCga);

}  // namespace
}  // namespace taviron
