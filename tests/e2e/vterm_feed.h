// Feeding a program's output to libvterm. libvterm 0.1.4 shows a UTF-8
// character split across two writes as replacement characters, so an
// incomplete character at the end waits for its rest. Shared by the
// pseudo-terminal tests and the benchmark driver (bench/pty_bench.cpp).
#pragma once

#include <vterm.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace taviron {

// Gives libvterm the bytes up to the last whole UTF-8 character; returns
// how many it took.
inline std::size_t FeedWholeCharacters(VTerm* vt, std::string_view bytes) {
  std::size_t whole = bytes.size();
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, bytes.size()); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length > back) whole = bytes.size() - back;
    break;
  }
  vterm_input_write(vt, bytes.data(), whole);
  return whole;
}

}  // namespace taviron
