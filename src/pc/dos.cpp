/*
 * Gives one run its DOS services, working from the current machine and from DosState, which
 * RunPart supplies for the run in progress. Arguments and environment come from the machine's
 * config. ExitProgram runs the hook chain, closes files and throws ProgramExit. Heap blocks are
 * malloc'd with a hidden header that links each block to the one before it, so DosState's
 * destructor can walk back from newest_block and free whatever the run left.
 */
#include "pc/dos.h"

#include <algorithm>
#include <cstdlib>

#include "common/run_part.h"
#include "pc/dos_files.h"
#include "pc/machine.h"

namespace taviron {

struct DosState::BlockHeader {
  BlockHeader* previous;
  BlockHeader* next;
};

namespace {

using BlockHeader = DosState::BlockHeader;

DosState& Dos() { return RunPart<DosState>::Current(); }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only a to z are folded to upper case; every other byte, code page 437 letters included, must
    // match exactly.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

}  // namespace

DosState::~DosState() {
  while (BlockHeader* block = newest_block) {
    newest_block = block->previous;
    std::free(block);
  }
}

int ArgumentCount() {
  const auto& arguments = Pc().config.arguments;
  if (arguments.empty()) return 0;
  // The first entry is the program's path, so counting starts after it and skips empty entries:
  // {"P", "a", "", "b"} gives 2.
  return static_cast<int>(std::count_if(arguments.begin() + 1, arguments.end(),
                                        [](const std::string& a) { return !a.empty(); }));
}

std::string Argument(int n) {
  const auto& arguments = Pc().config.arguments;
  if (n < 0 || arguments.empty()) return {};
  if (n == 0) return arguments.front();
  for (auto given = arguments.begin() + 1; given != arguments.end(); ++given) {
    // n counts down only on non-empty entries, so n = 2 with {"P", "a", "", "b"} returns "b".
    if (!given->empty() && --n == 0) return *given;
  }
  return {};
}

std::string EnvironmentValue(std::string_view name) {
  for (const std::string& entry : Pc().config.environment) {
    const std::size_t equals = entry.find('=');
    if (equals != std::string::npos && SameNameIgnoringCase(entry.substr(0, equals), name)) {
      return entry.substr(equals + 1);
    }
  }
  return {};
}

ExitHook CurrentExitHook() { return Dos().exit_hook; }
void SetExitHook(ExitHook hook) { Dos().exit_hook = hook; }

void ExitProgram(int code) {
  // The hook is cleared before it runs, so a hook that puts back the one it kept makes the loop
  // run that one next; the loop stops when a hook leaves none.
  while (ExitHook hook = Dos().exit_hook) {
    Dos().exit_hook = nullptr;
    hook();
  }
  CloseAllFiles();
  // Only the low byte is kept: a code of 256 exits with 0.
  throw ProgramExit{code & 0xFF};
}

void ReportFatalError(std::string_view title, std::string_view detail) {
  Pc().host->ReportFatalError(title, detail);
}

std::uint32_t LargestFreeBlock() { return Pc().config.heap_budget - Pc().heap_used; }

void* Allocate(std::uint32_t size) {
  // The budget is checked before malloc, so a request over it fails even when the system could
  // supply it.
  if (size > LargestFreeBlock()) return nullptr;
  auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
  if (header == nullptr) return nullptr;
  *header = {Dos().newest_block, nullptr};
  if (Dos().newest_block) Dos().newest_block->next = header;
  Dos().newest_block = header;
  Pc().heap_used += size;
  return header + 1;
}

void Release(void* block, std::uint32_t size) {
  if (block == nullptr) return;
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  if (header->next) header->next->previous = header->previous;
  if (header->previous) header->previous->next = header->next;
  // Unlinking the newest block moves newest_block back to its predecessor, which keeps the
  // destructor's walk reaching every live block.
  if (Dos().newest_block == header) Dos().newest_block = header->previous;
  // The budget falls by the caller's size, which must be the one given to Allocate for
  // LargestFreeBlock to stay right.
  Pc().heap_used -= size;
  std::free(header);
}

}  // namespace taviron
