// The integer arguments of the screen toolkit: 16-bit integers at the
// interface, bytes when they reach the video primitives. These helpers keep
// that arithmetic in one place so that no argument can make a loop unbounded.
#pragma once

#include <cstdint>

namespace taviron {

constexpr std::uint8_t LowByte(int value) { return static_cast<std::uint8_t>(value); }
constexpr std::int16_t Word(int value) { return static_cast<std::int16_t>(value); }

// Calls draw(row) for each row from first to last, both taken as 16-bit
// integers; nothing when first > last.
template <typename Draw>
void ForEachRow(int first, int last, Draw draw) {
  for (int row = Word(first); row <= Word(last); ++row) draw(row);
}

}  // namespace taviron
