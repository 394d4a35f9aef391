/*
 * Parses a key script of blank-separated words into steps and replays the steps on a MemoryHost.
 * Each word names a key, a pointer action at a cell, or a wait, and may be repeated as WORD*N. A
 * word is tried as a named key, a function key, a cell action, a wait, then a single printable
 * character. The first bad word empties the steps and leaves an error that quotes it. A running
 * count of inputs caps the whole script at kMostScriptInputs.
 */
#include "hosts/memory/key_script.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "pc/pc_keys.h"

namespace taviron {
namespace {

using Kind = KeyScriptStep::Kind;

// Upper bound of N in WORD*N; the limit on the whole script's inputs also applies.
constexpr int kMostRepeats = 9999;

struct NamedStep {
  std::string_view name;
  KeyScriptStep step;
};

constexpr KeyScriptStep Key(KeyStroke key) { return {.kind = Kind::kKey, .key = key}; }

// The wheel arrives as Up and Down, as from a terminal or a console.
constexpr NamedStep kNamedSteps[] = {
    {"Up", Key(kUpStroke)},       {"Down", Key(kDownStroke)},
    {"Left", Key(kLeftStroke)},   {"Right", Key(kRightStroke)},
    {"Home", Key(kHomeStroke)},   {"End", Key(kEndStroke)},
    {"Enter", Key(kEnterStroke)}, {"Esc", Key(kEscStroke)},
    {"Space", Key(kSpaceStroke)}, {"Tab", Key(CharacterKey(9))},
    {"Alt-X", Key(kAltXStroke)},  {"Ctrl-C", {.kind = Kind::kBreak}},
    {"wheelup", Key(kUpStroke)},  {"wheeldown", Key(kDownStroke)},
};

// These prefixes are matched case-sensitively, unlike the named keys.
constexpr NamedStep kCellActions[] = {
    {"click:", {.kind = Kind::kClick}},
    {"rclick:", {.kind = Kind::kRightClick}},
    {"move:", {.kind = Kind::kPointerMove}},
};

// Only ASCII letters fold. The ranges must also be of equal length, so "up" matches "Up" but "upx"
// does not.
bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

// A whole decimal number from `least` to `most`.
std::optional<int> NumberIn(std::string_view text, int least, int most) {
  int value = 0;
  // An empty text, trailing characters or a value out of range fail. "12x" is rejected by the end
  // check, and "0012" gives 12.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < least || value > most) {
    return std::nullopt;
  }
  return value;
}

std::optional<KeyScriptStep> FunctionKeyStep(std::string_view word) {
  // "F11" and "F0" fall through to the later checks and end as "no such key"; a lone "F" becomes
  // the letter key.
  if (word.size() < 2 || (word[0] != 'F' && word[0] != 'f')) return std::nullopt;
  const auto number = NumberIn(word.substr(1), 1, 10);
  if (!number) return std::nullopt;
  return Key(FunctionKey(*number));
}

// COL,ROW after an action's prefix.
std::optional<KeyScriptStep> CellStep(KeyScriptStep step, std::string_view cell, int rows,
                                      std::string& error) {
  // Without a comma, the whole text is read as the column and the row is missing, so "click:5"
  // fails with the cell error.
  const std::size_t comma = cell.find(',');
  const auto column = NumberIn(cell.substr(0, comma), 1, kScreenColumns);
  const auto row =
      comma == std::string_view::npos ? std::nullopt : NumberIn(cell.substr(comma + 1), 1, rows);
  if (!column || !row) {
    error = "a cell is COL,ROW with COL 1-80 and ROW 1-" + std::to_string(rows);
    return std::nullopt;
  }
  step.column = *column;
  step.row = *row;
  return step;
}

// One word without its repeat; the error says what is wrong when it is bad.
std::optional<KeyScriptStep> StepOf(std::string_view word, int rows, std::string& error) {
  for (const NamedStep& named : kNamedSteps) {
    if (SameName(word, named.name)) return named.step;
  }
  if (auto function_key = FunctionKeyStep(word)) return function_key;
  for (const NamedStep& action : kCellActions) {
    if (word.starts_with(action.name)) {
      return CellStep(action.step, word.substr(action.name.size()), rows, error);
    }
  }
  if (word.starts_with("wait:")) {
    const auto milliseconds = NumberIn(word.substr(5), 0, 3'600'000);
    if (milliseconds) {
      return KeyScriptStep{.kind = Kind::kWait,
                           .milliseconds = static_cast<std::uint32_t>(*milliseconds)};
    }
    error = "a wait is wait:MS with MS from 0 to 3600000";
    return std::nullopt;
  }
  // Printable ASCII only; blanks never reach here, since they split words.
  if (word.size() == 1 && word[0] > ' ' && word[0] < 127) {
    return Key(CharacterKey(static_cast<std::uint8_t>(word[0])));
  }
  error = "no such key";
  return std::nullopt;
}

// Reads one word into the script; false, with the error, when it is bad.
bool AddWord(std::string_view word, int rows, KeyScript& script) {
  int repeats = 1;
  // The last '*' splits off the repeat. A '*' in first place stays in the word, so "*" types an
  // asterisk and "**3" types three.
  const std::size_t star = word.rfind('*');
  if (star != std::string_view::npos && star > 0) {
    const auto count = NumberIn(word.substr(star + 1), 1, kMostRepeats);
    if (!count) {
      script.error = "a repeat is WORD*N with N from 1 to " + std::to_string(kMostRepeats);
      return false;
    }
    repeats = *count;
    word = word.substr(0, star);
  }
  std::optional<KeyScriptStep> step = StepOf(word, rows, script.error);
  if (!step) return false;
  // Compared with the room left rather than added up, so the total cannot wrap; this check keeps
  // inputs within kMostScriptInputs.
  if (static_cast<std::uint32_t>(repeats) > kMostScriptInputs - script.inputs) {
    script.error = "a script types at most " + std::to_string(kMostScriptInputs) + " inputs";
    return false;
  }
  script.inputs += static_cast<std::uint32_t>(repeats);
  step->times = static_cast<std::uint32_t>(repeats);
  script.steps.push_back(*step);
  return true;
}

}  // namespace

KeyScript ParseKeyScript(std::string_view text, int screen_rows) {
  KeyScript script;
  constexpr std::string_view kBlanks = " \t\r\n";
  std::size_t start = text.find_first_not_of(kBlanks);
  while (start != std::string_view::npos) {
    // At the last word, min turns npos into the text's end.
    const std::size_t end = std::min(text.find_first_of(kBlanks, start), text.size());
    const std::string_view word = text.substr(start, end - start);
    // The caller gets either the whole script or an error with no steps.
    if (!AddWord(word, screen_rows, script)) {
      std::string named = "\"";
      named.append(word).append("\": ").append(script.error);
      script.error = std::move(named);
      script.steps.clear();
      return script;
    }
    start = text.find_first_not_of(kBlanks, end);
  }
  return script;
}

void ScriptSteps(MemoryHost& host, const std::vector<KeyScriptStep>& steps) {
  for (const KeyScriptStep& step : steps) {
    switch (step.kind) {
      case Kind::kKey:
        host.Press(step.key);
        break;
      case Kind::kBreak:
        host.Break();
        break;
      case Kind::kClick:
      case Kind::kRightClick:
        host.PointAt(step.column, step.row);
        // Button 1 for a click, 2 for a right click, after the pointer is moved to the cell.
        host.Click(step.kind == Kind::kClick ? 1 : 2);
        break;
      case Kind::kPointerMove:
        host.PointAt(step.column, step.row);
        break;
      case Kind::kWait:
        host.Pause(step.milliseconds);
        break;
    }
    // Every kind of step is followed by Repeat with its times, which is 1 for a word without *N.
    host.Repeat(step.times);
  }
}

}  // namespace taviron
