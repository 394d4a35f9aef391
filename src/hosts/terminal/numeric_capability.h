// A capability with numeric parameters that the frame encoder sends many
// times a frame (cup, hpa, cub, cuf, cud, cuu, ich, rep). Most expand to text
// around the parameters written as decimal numbers; such a capability is
// taken apart once, with tiparm, into that text and where the numbers go,
// and checked against tiparm on sample values, so that a frame formats it
// (and knows its length) without tiparm. Any other form (conditions on the
// values, padding) is expanded by tiparm each time.
#pragma once

#include <cstddef>
#include <string>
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

 private:
  struct Part {
    std::string text;    // literal text before the number
    int parameter = -1;  // 0 or 1: the number of that parameter; -1 none (the end)
    int offset = 0;      // added to the parameter (%i adds 1)
  };

  std::string Expand(int first, int second) const;
  bool TakeApart();

  std::string capability_;
  char first_character_ = '\0';
  std::vector<Part> parts_;  // empty: expanded by tiparm each time
};

}  // namespace taviron
