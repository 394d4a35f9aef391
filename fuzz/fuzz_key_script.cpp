// The key script parser fed any text: it refuses a bad word with an error
// that names it and keeps nothing, or holds one step per word with its
// count, every count and cell within its limits and the inputs of the whole
// script counted and limited; scripted into the in-memory host, the steps
// reach it as often as counted.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "hosts/memory/key_script.h"
#include "hosts/memory/memory_host.h"
#include "pc/machine.h"

namespace taviron {
namespace {

constexpr std::uint32_t kInputsDelivered = 2000;  // enough to see counts, quick to run

std::size_t WordCount(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  std::size_t words = 0;
  std::size_t start = text.find_first_not_of(kBlanks);
  while (start != std::string_view::npos) {
    ++words;
    start = text.find_first_not_of(kBlanks, text.find_first_of(kBlanks, start));
  }
  return words;
}

void CheckSteps(const KeyScript& script, std::string_view text, int rows) {
  FuzzCheck(script.steps.size() == WordCount(text), "one step per word");
  std::uint64_t inputs = 0;
  for (const KeyScriptStep& step : script.steps) {
    FuzzCheck(step.times >= 1 && step.times <= 9999, "a count is 1 to 9999");
    inputs += step.times;
    const bool at_cell = step.kind == KeyScriptStep::Kind::kClick ||
                         step.kind == KeyScriptStep::Kind::kRightClick ||
                         step.kind == KeyScriptStep::Kind::kPointerMove;
    if (at_cell) {
      FuzzCheck(
          step.column >= 1 && step.column <= kScreenColumns && step.row >= 1 && step.row <= rows,
          "a cell is on the screen");
    }
    if (step.kind == KeyScriptStep::Kind::kWait) {
      FuzzCheck(step.milliseconds <= 3'600'000, "a wait is at most an hour");
    }
  }
  FuzzCheck(inputs == script.inputs, "the inputs are the counts added up");
  FuzzCheck(inputs <= kMostScriptInputs, "a script types a limited number of inputs");
}

// Every scripted input, a click's release included, reaches the host's waits.
void CheckDelivery(const KeyScript& script) {
  std::uint64_t expected = 0;
  for (const KeyScriptStep& step : script.steps) {
    const bool click =
        step.kind == KeyScriptStep::Kind::kClick || step.kind == KeyScriptStep::Kind::kRightClick;
    // A click points at its cell once, then presses and lets go each time.
    if (step.kind != KeyScriptStep::Kind::kWait)
      expected += click ? 1 + 2 * step.times : step.times;
  }
  if (expected > kInputsDelivered) return;
  MemoryHost host;
  ScriptSteps(host, script.steps);
  Machine machine;
  std::uint64_t delivered = 0;
  while (host.Wait(machine, std::nullopt).kind == WaitResult::Kind::kInput) ++delivered;
  FuzzCheck(delivered == expected, "each counted input arrives once");
}

}  // namespace
}  // namespace taviron

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taviron;
  FuzzInput input = MakeFuzzInput(data, size);
  constexpr int kRows[] = {25, 43, 50};
  const int rows = kRows[TakeByte(input) % 3];
  const std::string text(TakeRest(input));
  const KeyScript script = ParseKeyScript(text, rows);
  if (script.error.empty()) {
    CheckSteps(script, text, rows);
    CheckDelivery(script);
  } else {
    FuzzCheck(script.steps.empty(), "a refused script keeps nothing");
    FuzzCheck(script.error.front() == '"', "the error names the bad word");
  }
  return 0;
}
