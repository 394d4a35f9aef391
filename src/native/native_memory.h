// Large blocks that start out zero and of which a program may use little:
// pages the system hands out on first use where it can, so that the part
// never written costs neither time nor memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace taviron {

// Null when there is no memory.
std::uint8_t* AllocateZeroed(std::size_t size);
void FreeZeroed(std::uint8_t* bytes, std::size_t size);

}  // namespace taviron
