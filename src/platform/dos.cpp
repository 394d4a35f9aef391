/*
 * Holds the DOS side of a run: a single exit hook, the program's arguments and environment read
 * from the machine config, and a heap counted against the config's budget. ExitProgram runs the
 * hook chain, closes every file and throws ProgramExit with the low byte of the code. Allocate and
 * Release keep Pc().heap_used in step, so a block must be released with the size it was allocated
 * with.
 */
#include "platform/dos.h"

#include <cstdlib>

#include "platform/dos_files.h"
#include "platform/machine.h"

namespace taviron {
namespace {

struct DosState {
  ExitHook exit_hook = nullptr;
};

DosState g_dos;

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

}  // namespace

void StartDos() { g_dos = DosState{}; }

int ArgumentCount() {
  const auto& arguments = Pc().config.arguments;
  // Element 0 is not counted, though Argument(0) still returns it; an empty list counts as 0.
  return arguments.empty() ? 0 : static_cast<int>(arguments.size() - 1);
}

std::string Argument(int n) {
  const auto& arguments = Pc().config.arguments;
  if (n < 0 || static_cast<std::size_t>(n) >= arguments.size()) return {};
  return arguments[static_cast<std::size_t>(n)];
}

std::string EnvironmentValue(std::string_view name) {
  for (const std::string& entry : Pc().config.environment) {
    const std::size_t equals = entry.find('=');
    // Names match without regard to ASCII case, entries without "=" are skipped, and the first
    // match wins.
    if (equals != std::string::npos && SameNameIgnoringCase(entry.substr(0, equals), name)) {
      return entry.substr(equals + 1);
    }
  }
  return {};
}

ExitHook CurrentExitHook() { return g_dos.exit_hook; }
void SetExitHook(ExitHook hook) { g_dos.exit_hook = hook; }

void ExitProgram(int code) {
  // The hook is cleared before it runs, so a hook that installs another has that one run next, and
  // the loop ends once none is set.
  while (ExitHook hook = g_dos.exit_hook) {
    g_dos.exit_hook = nullptr;
    hook();
  }
  CloseAllFiles();
  // Only the low byte is kept: 257 exits with 1, 256 with 0.
  throw ProgramExit{code & 0xFF};
}

std::uint32_t LargestFreeBlock() { return Pc().config.heap_budget - Pc().heap_used; }

void* Allocate(std::uint32_t size) {
  if (size > LargestFreeBlock()) return nullptr;
  Pc().heap_used += size;
  // A size of 0 takes nothing from the budget but still gets a one-byte block.
  return std::malloc(size == 0 ? 1 : size);
}

void Release(void* block, std::uint32_t size) {
  if (block == nullptr) return;
  Pc().heap_used -= size;
  std::free(block);
}

}  // namespace taviron
