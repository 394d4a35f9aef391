#include <sys/mman.h>

#include "native/native_memory.h"

namespace taviron {

// An anonymous mapping: each page is zero and becomes real when first touched.
std::uint8_t* AllocateZeroed(std::size_t size) {
  void* bytes = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return bytes == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(bytes);
}

void FreeZeroed(std::uint8_t* bytes, std::size_t size) {
  if (bytes != nullptr) munmap(bytes, size);
}

}  // namespace taviron
