// The terminal input decoder fed any bytes: it never reads outside them, uses
// up everything once input went quiet, gives only real key strokes and mouse
// reports on the screen's cells, and decodes the same events whether the
// bytes came in one read or in two.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "hosts/terminal/terminal_input.h"

namespace taviron {
namespace {

bool SameEvent(const TerminalEvent& a, const TerminalEvent& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == TerminalEvent::Kind::kKey) {
    return a.key.character == b.key.character && a.key.scan == b.key.scan;
  }
  if (a.kind != TerminalEvent::Kind::kMouse) return true;
  return a.mouse.action == b.mouse.action && a.mouse.button == b.mouse.button &&
         a.mouse.column == b.mouse.column && a.mouse.row == b.mouse.row;
}

bool SameEvents(const std::vector<TerminalEvent>& a, const std::vector<TerminalEvent>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!SameEvent(a[i], b[i])) return false;
  }
  return true;
}

void CheckEvents(const std::vector<TerminalEvent>& events) {
  std::uint8_t buttons = 0;
  for (const TerminalEvent& event : events) {
    if (event.kind == TerminalEvent::Kind::kKey) {
      FuzzCheck(event.key.character != 0 || event.key.scan != 0, "a key stroke is never 0/0");
    }
    if (event.kind != TerminalEvent::Kind::kMouse) continue;
    FuzzCheck(event.mouse.column >= 1 && event.mouse.row >= 1, "mouse cells are 1-based");
    FuzzCheck(event.mouse.button <= 3, "mouse button is 0 to 3");
    buttons = ButtonsAfter(buttons, event.mouse);
    FuzzCheck(buttons <= 3, "only the left and right buttons are held");
  }
}

// The bytes split at a point: what the first read leaves unconsumed is
// decoded again together with the second read.
void CheckSplitRead(std::string_view bytes, std::size_t split, const DecodedInput& whole) {
  const DecodedInput first = DecodeTerminalInput(bytes.substr(0, split), false);
  FuzzCheck(first.consumed <= split, "the first read consumes only its own bytes");
  const std::string again(bytes.substr(first.consumed));
  const DecodedInput second = DecodeTerminalInput(again, false);
  std::vector<TerminalEvent> events = first.events;
  events.insert(events.end(), second.events.begin(), second.events.end());
  FuzzCheck(SameEvents(events, whole.events), "two reads decode as one");
  FuzzCheck(first.consumed + second.consumed == whole.consumed, "two reads consume as one");
}

}  // namespace
}  // namespace taviron

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taviron;
  FuzzInput input = MakeFuzzInput(data, size);
  const std::uint8_t split_byte = TakeByte(input);
  const std::string bytes(TakeRest(input));  // a copy, so that reads past it are caught

  const DecodedInput waiting = DecodeTerminalInput(bytes, false);
  FuzzCheck(waiting.consumed <= bytes.size(), "never consumes more than it got");
  CheckEvents(waiting.events);
  const DecodedInput quiet = DecodeTerminalInput(bytes, true);
  FuzzCheck(quiet.consumed == bytes.size(), "quiet input is used up");
  CheckEvents(quiet.events);

  CheckSplitRead(bytes, bytes.empty() ? 0 : split_byte % (bytes.size() + 1), waiting);
  return 0;
}
