// ShortString: a length-counted text of code page 437 bytes that holds at most
// Capacity characters. Like a string[N], anything longer is cut to its first
// Capacity characters on construction, assignment and concatenation.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace taviron {

template <std::size_t Capacity = 255>
class ShortString {
  static_assert(Capacity >= 1 && Capacity <= 255, "a ShortString holds 1 to 255 characters");

 public:
  ShortString() = default;
  ShortString(std::string_view text) { Assign(text); }  // NOLINT: implicit by design
  ShortString(const char* text) : ShortString(std::string_view(text)) {}  // NOLINT
  template <std::size_t Other>
  ShortString(const ShortString<Other>& other) {  // NOLINT: cuts like string[N]
    Assign(other.View());
  }

  static constexpr std::size_t capacity() { return Capacity; }
  // The length as the optimiser can bound it: never above Capacity.
  std::size_t size() const { return std::min<std::size_t>(length_, Capacity); }
  bool empty() const { return length_ == 0; }

  // 0-based access to the character bytes.
  std::uint8_t operator[](std::size_t index) const {
    return static_cast<std::uint8_t>(chars_[index]);
  }
  std::uint8_t Byte(std::size_t index) const {
    return index < size() ? static_cast<std::uint8_t>(chars_[index]) : 0;
  }
  const char* data() const { return chars_.data(); }
  std::string_view View() const { return {chars_.data(), size()}; }
  std::string Str() const { return std::string(View()); }

  // Appends as much of the text as fits.
  ShortString& operator+=(std::string_view text) {
    const std::size_t count = std::min(text.size(), Capacity - size());
    std::copy_n(text.data(), count, chars_.data() + size());
    length_ = static_cast<std::uint8_t>(size() + count);
    return *this;
  }
  ShortString& operator+=(char c) { return *this += std::string_view(&c, 1); }
  template <std::size_t Other>
  ShortString& operator+=(const ShortString<Other>& other) {
    return *this += other.View();
  }

  // Keeps the first count characters (nothing happens when already shorter).
  void Truncate(std::size_t count) {
    length_ = static_cast<std::uint8_t>(std::min<std::size_t>(count, length_));
  }

  friend bool operator==(const ShortString& a, std::string_view b) { return a.View() == b; }
  template <std::size_t Other>
  friend bool operator==(const ShortString& a, const ShortString<Other>& b) {
    return a.View() == b.View();
  }

 private:
  void Assign(std::string_view text) {
    length_ = static_cast<std::uint8_t>(std::min(text.size(), Capacity));
    std::copy_n(text.data(), length_, chars_.data());
  }

  std::uint8_t length_ = 0;
  std::array<char, Capacity> chars_{};
};

// Concatenation gives a ShortString<255>, cut at 255 characters like any
// assignment to one.
template <std::size_t A, std::size_t B>
ShortString<255> operator+(const ShortString<A>& a, const ShortString<B>& b) {
  ShortString<255> result(a);
  result += b;
  return result;
}
template <std::size_t A>
ShortString<255> operator+(const ShortString<A>& a, std::string_view b) {
  ShortString<255> result(a);
  result += b;
  return result;
}
template <std::size_t B>
ShortString<255> operator+(std::string_view a, const ShortString<B>& b) {
  ShortString<255> result(a);
  result += b;
  return result;
}

// A text as written to the screen: at most 80 characters.
using ScreenText = ShortString<80>;

}  // namespace taviron
