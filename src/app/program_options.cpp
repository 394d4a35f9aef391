/*
 * Reads the "--" options in front of the program's arguments into ProgramOptions, and
 * UsualArguments drops them again. ReadProgramOptions starts at the first argument after the
 * program's name. It stops at the first argument not starting with "--", or after "--" itself,
 * counts each argument it passed in option_count and keeps only the first usage error.
 * UsualArguments erases exactly option_count arguments after the name: for "taviron --timeout=5 --
 * MENU" the count is 2 and the program sees "taviron MENU".
 */
#include "app/program_options.h"

#include <charconv>
#include <string_view>

#include "pc/utf8.h"

namespace taviron {
namespace {

// The whole number the text spells in decimal within first..last, or none.
std::optional<int> NumberWithin(std::string_view text, int first, int last) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes no blank or "+" and reports overflow as an error, so "+5" and "99999999999"
  // give none while "05" gives 5.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < first ||
      value > last) {
    return std::nullopt;
  }
  return value;
}

// Reads the value of a numbered option into target; the usage error when the
// value is not a number within first..last.
std::string ReadNumber(std::string_view option, std::string_view value, int first, int last,
                       int& target) {
  const auto number = NumberWithin(value, first, last);
  if (!number) {
    return std::string(option) + " takes a whole number from " + std::to_string(first) + " to " +
           std::to_string(last);
  }
  target = *number;
  return {};
}

// Reads one option, the argument without its leading "--"; the usage error
// when it is unknown or its value is wrong.
std::string ReadOption(std::string_view argument, ProgramOptions& options) {
  const std::size_t equals = argument.find('=');
  const std::string_view name = argument.substr(0, equals);
  const bool has_value = equals != std::string_view::npos;
  // Without "=" the whole argument is the name and the value is empty, so "--rows" fails like
  // "--rows=", while "--keys=" sets an empty script.
  const std::string_view value = has_value ? argument.substr(equals + 1) : std::string_view();
  const std::string option = "--" + std::string(name);
  if (name == "keys") {
    if (!has_value) return "--keys needs a script: --keys=SCRIPT";
    if (options.keys) return "--keys= is given twice";
    options.keys = std::string(value);
    return {};
  }
  if (name == "screen") {
    options.headless_only_given = true;
    options.screen = true;
    // The flags are set even when a value makes this an error.
    return has_value ? "--screen takes no value" : "";
  }
  if (name == "rows") {
    options.headless_only_given = true;
    if (value != "25" && value != "43" && value != "50") {
      return "--" + std::string(argument) + ": the rows are 25, 43 or 50";
    }
    options.rows = value == "43" ? 43 : value == "50" ? 50 : 25;
    return {};
  }
  if (name == "timeout") {
    return ReadNumber("--timeout=SECONDS", value, 1, 3600, options.settings.TimeoutSeconds);
  }
  if (name == "default")
    return ReadNumber("--default=N", value, 1, 18, options.settings.DefaultEntry);
  return "unknown option " + option;
}

}  // namespace

ProgramOptions ReadProgramOptions(const std::vector<std::string>& arguments,
                                  bool keys_from_environment) {
  ProgramOptions options;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!argument.starts_with("--")) break;
    ++options.option_count;
    if (argument == "--") break;
    std::string error = ReadOption(argument.substr(2), options);
    // Later options are still read and counted after an error, but only the first message is kept.
    if (options.error.empty()) options.error = VisibleUtf8(error);  // what acts on a terminal shows
  }
  // Checked after the loop, so --screen or --rows may come before --keys; a key file from the
  // environment also counts as keys.
  if (options.error.empty() && options.headless_only_given && !options.keys &&
      !keys_from_environment) {
    options.error = "--screen and --rows need --keys=SCRIPT";
  }
  return options;
}

std::vector<std::string> UsualArguments(const std::vector<std::string>& arguments,
                                        const ProgramOptions& options) {
  std::vector<std::string> usual = arguments;
  if (usual.size() > 1) {
    const auto first = usual.begin() + 1;
    usual.erase(first, first + static_cast<std::ptrdiff_t>(options.option_count));
  }
  return usual;
}

}  // namespace taviron
