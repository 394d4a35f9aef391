// Read-back of the screen of the run in progress, for tests that drive the
// program's layers directly: the in-memory host's read-backs of Pc().
#pragma once

#include <cstdint>
#include <string>

#include "hosts/memory/memory_host.h"
#include "pc/machine.h"

namespace taviron {

inline std::uint8_t ScreenChar(int column, int row) { return ScreenChar(column, row, Pc()); }
inline std::uint8_t ScreenAttribute(int column, int row) {
  return ScreenAttribute(column, row, Pc());
}
inline std::string ScreenRowText(int row) { return ScreenRowText(row, Pc()); }
inline std::string ScreenSpan(int first_column, int last_column, int row) {
  return ScreenSpan(first_column, last_column, row, Pc());
}
inline std::string ScreenRowUtf8(int row) { return ScreenRowUtf8(row, Pc()); }
inline std::string ScreenPicture() { return ScreenPicture(Pc()); }

}  // namespace taviron
