// A capability with numeric parameters that the frame encoder sends many
// times a frame (cup, hpa, cub, cuf, cud, cuu, ich, rep). Most are text
// around the parameters written as decimal numbers, perhaps plus or minus a
// constant; such a capability is read once into that text and where the
// numbers go, so that a frame formats it (and knows its length) without
// tiparm. Any other form (conditions on the values, padding) is expanded by
// tiparm each time.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taviron {

class NumericCapability {
 public:
  NumericCapability() = default;  // the terminal has no such capability
  // `first_character`: the first parameter is a character that is always
  // this one and is left out of the expansion (rep: the character to repeat
  // was written already); the numbers are then the second parameter.
  explicit NumericCapability(const std::string& capability, char first_character = '\0');

  bool present() const { return !capability_.empty(); }
  std::size_t Length(int first, int second = 0) const;
  void Append(std::string& out, int first, int second = 0) const;
  // No expansion is shorter (0 where tiparm expands it).
  std::size_t ShortestLength() const { return shortest_length_; }

 private:
  struct Part {
    std::string text;    // literal text before the number
    int parameter = -1;  // 0 or 1: the number of that parameter; -1 none (the end)
    int offset = 0;      // added to the parameter (%i adds 1)
  };

  // A value on the parameter language's stack: parameter 1 or 2 plus an
  // offset, or (parameter 0) a constant.
  struct StackValue {
    int parameter = 0;
    int value = 0;  // the constant, or the offset
  };
  struct Reading {
    std::vector<StackValue> stack;
    std::array<int, 2> increments = {0, 0};  // %i's, added to parameters pushed later
    std::string text;                        // literal text since the last number
  };

  std::string Expand(int first, int second) const;
  bool TakeApart();
  bool ReadOperation(std::string_view& rest, Reading& reading);
  bool AddNumber(const StackValue& value, Reading& reading);
  static std::optional<StackValue> Pop(std::vector<StackValue>& stack);
  bool DropFirstCharacter();

  std::string capability_;
  char first_character_ = '\0';
  std::vector<Part> parts_;  // empty: expanded by tiparm each time
  std::size_t shortest_length_ = 0;
};

}  // namespace taviron
