// Shared set-up for the menu engine tests: a fresh machine with every
// subsystem the engine uses started, and menus built from lists of topics.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/display.h"
#include "driver/program.h"
#include "driver/program_run.h"
#include "hosts/memory/memory_host.h"
#include "menu/menu_definition.h"
#include "menu/menu_layout.h"

namespace taviron {

// How a test lays a menu out: its topics (topic 1 first), picks per row,
// pop-up mode, the screen's rows and where the menu stands (0 centres).
struct MenuLayout {
  std::vector<std::string> topics;
  int picks_per_line = 1;
  bool pop_up = false;
  std::uint8_t rows = 25;
  std::uint8_t left = 0, top = 0;
};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }

  // Starts the machine and the subsystems in the program's start-up order.
  void Start(MachineConfig config = {}) {
    run_.reset();
    run_ = StartSubsystems(host_, config);
  }

  // A record with the engine's defaults and the given topics (topic 1 first).
  static MenuDefinition MenuOf(const std::vector<std::string>& topics) {
    MenuDefinition menu;
    InitMenu(menu, false);
    for (std::size_t i = 0; i < topics.size(); ++i) menu.Topics[i] = ScreenText(topics[i]);
    return menu;
  }

  // Starts a machine of the layout's rows (else as configured) in its mode,
  // and returns the record of the layout.
  MenuDefinition Prepare(const MenuLayout& layout, MachineConfig config = {}) {
    config.rows = layout.rows;
    Start(config);
    MenuEngine().PopUp = layout.pop_up;
    MenuDefinition menu = MenuOf(layout.topics);
    menu.PicksPerLine = static_cast<std::uint8_t>(layout.picks_per_line);
    menu.LeftCol = layout.left;
    menu.TopRow = layout.top;
    return menu;
  }

  // The working state after classification and layout of the record.
  static MenuRun LaidOut(const MenuDefinition& menu) {
    MenuRun run;
    run.Menu = menu;
    ClassifyTopics(run);
    LayoutMenu(run);
    return run;
  }

  MemoryHost host_;
  std::unique_ptr<ProgramRun> run_;
};

// n topics "Topic 1" ... "Topic n".
inline std::vector<std::string> NumberedTopics(int n) {
  std::vector<std::string> topics;
  for (int i = 1; i <= n; ++i) topics.push_back("Topic " + std::to_string(i));
  return topics;
}

// The display lines 1..LineCount of a run as topic numbers and kinds.
inline std::vector<int> TopicNumbers(const MenuRun& run) {
  return {run.TopicNumber.begin(), run.TopicNumber.begin() + run.LineCount};
}
inline std::vector<int> LineKinds(const MenuRun& run) {
  return {run.LineKind.begin(), run.LineKind.begin() + run.LineCount};
}

}  // namespace taviron
