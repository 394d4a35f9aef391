#include "hosts/terminal/numeric_capability.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "hosts/terminal/terminal_database.h"

namespace taviron {
namespace {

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

// "%{n}" without its "%{": the constant, and the rest after its "}".
std::optional<int> ReadConstant(std::string_view& rest) {
  const std::size_t close = rest.find('}');
  if (close == std::string_view::npos) return std::nullopt;
  int constant = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + close, constant);
  if (error != std::errc() || end != rest.data() + close) return std::nullopt;
  rest.remove_prefix(close + 1);
  return constant;
}

}  // namespace

NumericCapability::NumericCapability(const std::string& capability, char first_character)
    : capability_(capability), first_character_(first_character) {
  if (capability_.empty()) return;
  if (!TakeApart()) parts_.clear();
  if (first_character_ != '\0' && !DropFirstCharacter()) {
    capability_.clear();  // it does not start with the character: of no use
    parts_.clear();
  }
  for (const Part& part : parts_) {
    shortest_length_ += part.text.size() + (part.parameter >= 0 ? 1 : 0);
  }
}

std::string NumericCapability::Expand(int first, int second) const {
  if (first_character_ == '\0') return ExpandCapability(capability_, first, second);
  return ExpandCapability(capability_, first_character_, first).substr(1);
}

// Reads the capability as a program in terminfo's parameter language, for
// the forms moves and counts take: text, %%, %i, %p1 and %p2, %{n}, %+ and
// %- of a constant, %d, and %c of the left-out character. False for any
// other form (a condition, a width, padding), which tiparm then expands.
bool NumericCapability::TakeApart() {
  if (capability_.find("$<") != std::string::npos) return false;
  Reading reading;
  std::string_view rest = capability_;
  while (!rest.empty()) {
    const char c = rest.front();
    rest.remove_prefix(1);
    if (c != '%') {
      reading.text += c;
    } else if (!ReadOperation(rest, reading)) {
      return false;
    }
  }
  parts_.push_back({.text = reading.text});
  return true;
}

// One operation, its "%" read already.
bool NumericCapability::ReadOperation(std::string_view& rest, Reading& reading) {
  if (rest.empty()) return false;
  const char operation = rest.front();
  rest.remove_prefix(1);
  std::vector<StackValue>& stack = reading.stack;
  switch (operation) {
    case '%':
      reading.text += '%';
      return true;
    case 'i':  // the first two parameters counted from 1
      ++reading.increments[0];
      ++reading.increments[1];
      return true;
    case 'p': {
      const int parameter = rest.empty() ? 0 : rest.front() - '0';
      if (parameter != 1 && parameter != 2) return false;
      rest.remove_prefix(1);
      stack.push_back({parameter, reading.increments[static_cast<std::size_t>(parameter - 1)]});
      return true;
    }
    case '{': {
      const std::optional<int> constant = ReadConstant(rest);
      if (constant) stack.push_back({.value = *constant});
      return constant.has_value();
    }
    case '+':
    case '-': {
      const std::optional<StackValue> right = Pop(stack);
      const std::optional<StackValue> left = Pop(stack);
      if (!right || !left || right->parameter != 0) return false;
      const int sign = operation == '+' ? 1 : -1;
      stack.push_back({left->parameter, left->value + sign * right->value});
      return true;
    }
    case 'd': {
      const std::optional<StackValue> value = Pop(stack);
      return value && AddNumber(*value, reading);
    }
    case 'c': {  // only rep's character, which is then dropped
      const std::optional<StackValue> value = Pop(stack);
      if (!value || first_character_ == '\0' || value->parameter != 1 || value->value != 0) {
        return false;
      }
      reading.text += first_character_;
      return true;
    }
    default:
      return false;
  }
}

// A %d: a constant's digits join the text, a parameter's number is a part.
bool NumericCapability::AddNumber(const StackValue& value, Reading& reading) {
  if (value.parameter == 0) {
    AppendDecimal(reading.text, value.value);
    return true;
  }
  const int number = first_character_ == '\0' ? value.parameter - 1 : value.parameter - 2;
  if (number < 0) return false;  // rep's character as a number
  parts_.push_back(
      {.text = std::exchange(reading.text, {}), .parameter = number, .offset = value.value});
  return true;
}

std::optional<NumericCapability::StackValue> NumericCapability::Pop(
    std::vector<StackValue>& stack) {
  if (stack.empty()) return std::nullopt;
  const StackValue popped = stack.back();
  stack.pop_back();
  return popped;
}

// rep's expansion starts with the character, which was written already.
bool NumericCapability::DropFirstCharacter() {
  if (parts_.empty()) {
    const std::string whole = ExpandCapability(capability_, first_character_, 2);
    return !whole.empty() && whole[0] == first_character_;
  }
  if (!parts_.front().text.starts_with(first_character_)) return false;
  parts_.front().text.erase(0, 1);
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
