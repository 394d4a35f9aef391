// The menu engine on the in-memory machine: layout and drawing of an
// 18-line menu, and highlight moves, on a VGA and on a CGA that waits for a
// retrace at every cell.
#include <benchmark/benchmark.h>

#include <string>

#include "driver/program.h"
#include "driver/program_run.h"
#include "hosts/memory/memory_host.h"
#include "menu/menu_definition.h"
#include "menu/menu_drawing.h"
#include "menu/menu_layout.h"
#include "menu/menu_run.h"
#include "pc/machine.h"

namespace taviron {
namespace {

constexpr int kMoves = 1000;

std::unique_ptr<ProgramRun> StartMenuMachine(MemoryHost& host, Adapter adapter) {
  return StartSubsystems(host, {.adapter = adapter});
}

// The program's own kind of menu: a heading and 18 entries.
MenuDefinition EighteenLineMenu() {
  MenuEngine().MenuDefaults.Heading1 = "Main menu";
  MenuDefinition menu;
  InitMenu(menu, false);
  menu.PrefixMode = 0;
  for (int n = 1; n <= 18; ++n) {
    menu.Topics[static_cast<std::size_t>(n - 1)] =
        ScreenText("Menu entry number " + std::to_string(n));
  }
  return menu;
}

MenuRun DrawnMenu(const MenuDefinition& menu) {
  MenuRun run;
  run.Menu = menu;
  ClassifyTopics(run);
  LayoutMenu(run);
  run.Choice = 1;
  DrawMenu(run);
  return run;
}

void LayoutAndDraw(benchmark::State& state, Adapter adapter) {
  MemoryHost host;
  const auto program_run = StartMenuMachine(host, adapter);
  const MenuDefinition menu = EighteenLineMenu();
  for (auto _ : state) {
    benchmark::DoNotOptimize(DrawnMenu(menu).HighlightLine);
    benchmark::ClobberMemory();
  }
}

void HighlightMoves(benchmark::State& state, Adapter adapter) {
  MemoryHost host;
  const auto program_run = StartMenuMachine(host, adapter);
  MenuRun run = DrawnMenu(EighteenLineMenu());
  for (auto _ : state) {
    for (int i = 0; i < kMoves; ++i) MoveHighlight(run, 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kMoves);
}

BENCHMARK_CAPTURE(LayoutAndDraw, vga, Adapter::kVga);
BENCHMARK_CAPTURE(LayoutAndDraw, cga, Adapter::kCga);
BENCHMARK_CAPTURE(HighlightMoves, vga, Adapter::kVga);
BENCHMARK_CAPTURE(HighlightMoves, cga, Adapter::kCga);

}  // namespace
}  // namespace taviron
