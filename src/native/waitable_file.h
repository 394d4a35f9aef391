// A native file whose reader may have to wait (a pipe, a FIFO, a terminal),
// by the descriptor the system knows it by: what a host waits on.
#pragma once

namespace taviron {

struct WaitableFile {
  int descriptor = -1;
};

}  // namespace taviron
