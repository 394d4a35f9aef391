#include "hosts/terminal/numeric_capability.h"

#include <array>
#include <charconv>
#include <utility>

#include "hosts/terminal/terminal_database.h"

namespace taviron {
namespace {

// Parameter values to find in the expansion, unlike any literal text.
constexpr std::array<int, 2> kProbes = {7301, 8402};
constexpr int kMostOffset = 2;
// Values the pattern must expand like tiparm, of other lengths than the
// probes: a condition on the values (as colours have) shows as a difference.
constexpr std::array<std::pair<int, int>, 2> kSamples = {{{3, 4}, {42, 135}}};

void AppendDecimal(std::string& out, int value) {
  char digits[12];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

std::size_t DecimalLength(int value) {
  std::size_t length = value < 0 ? 2 : 1;
  for (int rest = value < 0 ? -value : value; rest >= 10; rest /= 10) ++length;
  return length;
}

}  // namespace

NumericCapability::NumericCapability(const std::string& capability, char first_character)
    : capability_(capability), first_character_(first_character) {
  if (capability_.empty()) return;
  if (first_character_ != '\0') {
    const std::string whole = ExpandCapability(capability_, first_character_, kProbes[0]);
    if (whole.empty() || whole[0] != first_character_) {
      capability_.clear();  // it does not start with the character: of no use
      return;
    }
  }
  if (!TakeApart()) parts_.clear();
}

std::string NumericCapability::Expand(int first, int second) const {
  if (first_character_ == '\0') return ExpandCapability(capability_, first, second);
  return ExpandCapability(capability_, first_character_, first).substr(1);
}

// Finds where the probe values are written, each perhaps with an offset; the
// rest is literal text. True when the pattern expands the samples as tiparm.
bool NumericCapability::TakeApart() {
  const std::string probe = Expand(kProbes[0], kProbes[1]);
  if (probe.find("$<") != std::string::npos) return false;
  std::size_t position = 0;
  for (;;) {
    Part part;
    std::size_t found = std::string::npos;
    std::size_t length = 0;
    for (int parameter = 0; parameter < 2; ++parameter) {
      for (int offset = -kMostOffset; offset <= kMostOffset; ++offset) {
        const std::string number =
            std::to_string(kProbes[static_cast<std::size_t>(parameter)] + offset);
        const std::size_t at = probe.find(number, position);
        if (at < found) {
          found = at;
          length = number.size();
          part.parameter = parameter;
          part.offset = offset;
        }
      }
    }
    if (found == std::string::npos) break;
    part.text = probe.substr(position, found - position);
    parts_.push_back(std::move(part));
    position = found + length;
  }
  parts_.push_back({.text = probe.substr(position)});
  for (const auto& [first, second] : kSamples) {
    std::string formatted;
    Append(formatted, first, second);
    if (formatted != Expand(first, second)) return false;
  }
  return true;
}

std::size_t NumericCapability::Length(int first, int second) const {
  if (parts_.empty()) return Expand(first, second).size();
  const std::array<int, 2> values = {first, second};
  std::size_t length = 0;
  for (const Part& part : parts_) {
    length += part.text.size();
    if (part.parameter >= 0) {
      length += DecimalLength(values[static_cast<std::size_t>(part.parameter)] + part.offset);
    }
  }
  return length;
}

void NumericCapability::Append(std::string& out, int first, int second) const {
  if (parts_.empty()) {
    out += Expand(first, second);
    return;
  }
  const std::array<int, 2> values = {first, second};
  for (const Part& part : parts_) {
    out += part.text;
    if (part.parameter >= 0) {
      AppendDecimal(out, values[static_cast<std::size_t>(part.parameter)] + part.offset);
    }
  }
}

}  // namespace taviron
