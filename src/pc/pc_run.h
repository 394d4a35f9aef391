// The emulated PC's part of one run of the program: the machine, DOS, the
// file handles and the text console, built whole when the run starts.
#pragma once

#include "common/run_part.h"
#include "pc/dos.h"
#include "pc/dos_files.h"
#include "pc/machine.h"
#include "pc/text_console.h"

namespace taviron {

struct PcRun {
  RunPart<Machine> machine;
  RunPart<DosState> dos;
  RunPart<FileTable> files;
  RunPart<TextConsoleState> text_console;
};

}  // namespace taviron
