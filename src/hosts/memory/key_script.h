// Key scripts: what a headless run types, as blank-separated words. Key
// names as the manual gives them (Up, Down, Left, Right, Home, End, Enter,
// Esc, Space, Tab, F1-F10, Alt-X, Ctrl-C), single characters, a word repeated
// (Down*5), mouse actions at a 1-based screen cell (click:COL,ROW,
// rclick:COL,ROW, move:COL,ROW, wheelup, wheeldown) and wait:MS, virtual time
// before the next input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/memory/memory_host.h"
#include "pc/pc_keys.h"

namespace taviron {

struct KeyScriptStep {
  enum class Kind : std::uint8_t { kKey, kBreak, kClick, kRightClick, kPointerMove, kWait };
  Kind kind = Kind::kKey;
  KeyStroke key{};
  int column = 0;  // the cell of a mouse action
  int row = 0;
  std::uint32_t milliseconds = 0;
  std::uint32_t times = 1;  // a repeated word: how often, held as a count
};

struct KeyScript {
  std::vector<KeyScriptStep> steps;
  std::uint32_t inputs = 0;  // the steps' times added up
  std::string error;         // empty, or what is wrong with the first bad word, naming it
};

// The most inputs a script may type in all, repeats counted: a run of
// about a second each hundred thousand.
constexpr std::uint32_t kMostScriptInputs = 1'000'000;

// Reads a script for a screen of this many rows (the rows a cell may be on):
// one step per word, whatever its repeat count.
KeyScript ParseKeyScript(std::string_view text, int screen_rows);

// Scripts the steps into the host, in order, with their counts: a click is
// the pointer moved to its cell, the button pressed and the button let go.
void ScriptSteps(MemoryHost& host, const std::vector<KeyScriptStep>& steps);

}  // namespace taviron
