/*
 * Default file wait: blocks on the file alone, then reports Ready.
 */
#include "seam/host.h"

#include "native/native_files.h"

namespace taviron {

WaitResult Host::WaitForFile(Machine& /*machine*/, WaitableFile file) {
  WaitForFileAlone(file);
  return WaitResult::Ready();
}

}  // namespace taviron
