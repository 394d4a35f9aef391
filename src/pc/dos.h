// MS-DOS services: the command line, the environment, the heap, the way out
// of the program through the chain of exit hooks and the report of a fatal
// error to the world outside the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace taviron {

// Thrown by ExitProgram after the exit hooks ran; the program's entry catches
// it and hands the code to the host. Nothing else ends the program.
struct ProgramExit {
  int code;
};

// The number of arguments after the program's name. As on DOS, where an
// argument is a run of non-blank characters, an empty argument is no
// argument: it is not counted, and the ones after it move up.
int ArgumentCount();
// Argument n (from 1), empty beyond the count; 0 gives the program's full
// path. Arguments are passed whole: paths are never cut.
std::string Argument(int n);
// The value of the first environment entry whose name matches, compared
// without regard to case; empty when there is none.
std::string EnvironmentValue(std::string_view name);

// An exit hook. A new hook keeps the current one (CurrentExitHook) and takes
// its place (SetExitHook); when it runs it puts the kept one back. Each runs
// once, latest first.
using ExitHook = void (*)();
ExitHook CurrentExitHook();
void SetExitHook(ExitHook hook);
// Runs the exit hooks, then ends the program with the code (0 to 255).
[[noreturn]] void ExitProgram(int code);

// Hands a fatal error that the program shows and will end with to the host,
// which may also report it outside its display (one line on standard error).
// The title and detail are UTF-8, as they are to be reported.
void ReportFatalError(std::string_view title, std::string_view detail);

// The heap: a fixed budget, counted in bytes. Blocks still allocated when a
// run ends are given back when the next run starts.
std::uint32_t LargestFreeBlock();
void* Allocate(std::uint32_t size);
void Release(void* block, std::uint32_t size);

// DOS's state for one run: the exit hook and the heap's blocks. The blocks a
// run leaves allocated are given back when its state goes, as DOS frees a
// program's memory when it ends.
struct DosState {
  DosState() = default;
  ~DosState();
  DosState(const DosState&) = delete;
  DosState& operator=(const DosState&) = delete;

  struct BlockHeader;  // links every allocated block to the one before it
  ExitHook exit_hook = nullptr;
  BlockHeader* newest_block = nullptr;
};

}  // namespace taviron
