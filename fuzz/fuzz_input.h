// Helpers shared by the fuzz targets: reading a fuzz input piece by piece and
// stopping loudly when a property of the code under test does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace taviron {

// The bytes of one input, read from the front. Past the end every byte read is
// 0 and every text empty, so that any input, even an empty one, is usable.
struct FuzzInput {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
};

inline FuzzInput MakeFuzzInput(const std::uint8_t* data, std::size_t size) {
  return {data, size, 0};
}

inline std::uint8_t TakeByte(FuzzInput& input) {
  return input.position < input.size ? input.data[input.position++] : 0;
}

// A length byte, then up to max_length bytes (fewer at the input's end).
inline std::string_view TakeText(FuzzInput& input, std::size_t max_length) {
  std::size_t length = TakeByte(input) % (max_length + 1);
  if (length > input.size - input.position) length = input.size - input.position;
  const std::string_view text(reinterpret_cast<const char*>(input.data) + input.position, length);
  input.position += length;
  return text;
}

inline std::string_view TakeRest(FuzzInput& input) {
  const std::string_view rest(reinterpret_cast<const char*>(input.data) + input.position,
                              input.size - input.position);
  input.position = input.size;
  return rest;
}

// Ends the process with the broken property named, which the fuzzer records
// as a crash with its input and the replay test reports as a failure.
inline void FuzzCheck(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace taviron
