/*
 * Zeroed blocks come from calloc and return through free, which needs no size.
 */
#include <cstdlib>

#include "native/native_memory.h"

namespace taviron {

std::uint8_t* AllocateZeroed(std::size_t size) {
  return static_cast<std::uint8_t*>(std::calloc(size, 1));
}

void FreeZeroed(std::uint8_t* bytes, std::size_t /*size*/) { std::free(bytes); }

}  // namespace taviron
