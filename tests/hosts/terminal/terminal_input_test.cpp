/*
 * Checks DecodeTerminalInput, which turns bytes read from a terminal into key, break, suspend and
 * mouse events and reports how many bytes it used. Its second argument says whether input is
 * quiet. When it is false, an unfinished sequence stays unconsumed so the next read can complete
 * it. When it is true, every byte is used up. Events are rendered as short text so a whole read
 * compares as one string. DecodeInTwoReads replays the host's pattern of keeping the leftover
 * bytes and appending the next read. ButtonsAfter is checked on its own.
 */
#include "hosts/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace taviron {
namespace {

// Zero-padded lowercase hex as the expected strings spell codes; 13 gives "0d".
std::string Hex(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x", value);
  return text;
}

// A key with a nonzero character shows as "char", otherwise as its scan code; mouse events leave
// the switch and are rendered below it.
std::string Describe(const TerminalEvent& event) {
  switch (event.kind) {
    case TerminalEvent::Kind::kKey:
      if (event.key.character != 0) return "char " + Hex(event.key.character);
      return "scan " + Hex(event.key.scan);
    case TerminalEvent::Kind::kBreak:
      return "break";
    case TerminalEvent::Kind::kSuspend:
      return "suspend";
    case TerminalEvent::Kind::kMouse:
      break;
  }
  // Indexed by the action's underlying value, so this order has to follow TerminalMouse::Action's
  // enumerators; "\x1b[<35;11;5M" renders as "move b3 11,5".
  const char* kActions[] = {"press", "release", "move"};
  const TerminalMouse& mouse = event.mouse;
  return std::string(kActions[static_cast<int>(mouse.action)]) + " b" +
         std::to_string(mouse.button) + " " + std::to_string(mouse.column) + "," +
         std::to_string(mouse.row);
}

std::string Describe(const std::vector<TerminalEvent>& events) {
  std::string text;
  // Events are joined with "; " and nothing before the first; no events give "".
  for (const TerminalEvent& event : events) text += (text.empty() ? "" : "; ") + Describe(event);
  return text;
}

std::string Decode(std::string_view bytes) {
  // Decoded as quiet input, so every byte has to be consumed, and that is checked for each call.
  const DecodedInput decoded = DecodeTerminalInput(bytes, true);
  EXPECT_EQ(decoded.consumed, bytes.size());
  return Describe(decoded.events);
}

struct Case {
  std::string bytes;
  std::string events;
};

const std::vector<Case>& KeyCases() {
  // Built on the first call; the heap vector is never deleted, so no destructor runs at exit.
  static const auto* cases = new std::vector<Case>{
      // Arrows: normal and application cursor mode, xterm modifiers, rxvt.
      {"\x1b[A", "scan 48"},
      {"\x1b[B", "scan 50"},
      {"\x1b[C", "scan 4d"},
      {"\x1b[D", "scan 4b"},
      {"\x1bOA", "scan 48"},
      {"\x1bOD", "scan 4b"},
      {"\x1b[1;2A", "scan 48"},
      {"\x1b[1;5A", "scan 8d"},
      {"\x1b[1;3B", "scan a0"},
      {"\x1b[1;5D", "scan 73"},
      {"\x1bOa", "scan 8d"},
      {"\x1b[a", "scan 48"},
      {"\x1b\x1b[A", "scan 48"},
      // Home, End, Ins, Del, PgUp, PgDn in the xterm, tmux, screen, rxvt and console forms.
      {"\x1b[H", "scan 47"},
      {"\x1bOH", "scan 47"},
      {"\x1b[1~", "scan 47"},
      {"\x1b[7~", "scan 47"},
      {"\x1b[F", "scan 4f"},
      {"\x1bOF", "scan 4f"},
      {"\x1b[4~", "scan 4f"},
      {"\x1b[8~", "scan 4f"},
      {"\x1b[2~", "scan 52"},
      {"\x1b[3~", "scan 53"},
      {"\x1b[5~", "scan 49"},
      {"\x1b[6~", "scan 51"},
      {"\x1b[5^", "scan 84"},
      {"\x1b[2$", "scan 52"},
      {"\x1b[1;5H", "scan 77"},
      // Function keys.
      {"\x1bOP", "scan 3b"},
      {"\x1bOS", "scan 3e"},
      {"\x1b[11~", "scan 3b"},
      {"\x1b[14~", "scan 3e"},
      {"\x1b[[A", "scan 3b"},
      {"\x1b[[E", "scan 3f"},
      {"\x1b[15~", "scan 3f"},
      {"\x1b[17~", "scan 40"},
      {"\x1b[21~", "scan 44"},
      {"\x1b[23~", "scan 85"},
      {"\x1b[24~", "scan 86"},
      {"\x1b[1;2P", "scan 54"},
      {"\x1b[15;5~", "scan 62"},
      {"\x1b[24;3~", "scan 8c"},
      {"\x1b[Z", "scan 0f"},
      // Alt and a letter or digit; Esc before anything else is Esc.
      {"\x1bx", "scan 2d"},
      {"\x1bX", "scan 2d"},
      {"\x1bq", "scan 10"},
      {"\x1bm", "scan 32"},
      {"\x1b"
       "1",
       "scan 78"},
      {"\x1b"
       "0",
       "scan 81"},
      {"\x1b!", "char 1b; char 21"},
      {"\x1b", "char 1b"},
      {"\x1b\x1b", "char 1b; char 1b"},
      {"\x1bO", "scan 18"},
      // Keypad in application mode.
      {"\x1bOM", "char 0d"},
      {"\x1bOp", "char 30"},
      {"\x1bOk", "char 2b"},
      // Control bytes as the PC keyboard gives them.
      {"\r", "char 0d"},
      {"\n", "char 0d"},
      {"\t", "char 09"},
      {"\x7f", "char 08"},
      {"\x08", "char 08"},
      {std::string(1, '\0'), "scan 03"},
      {"\x03", "break"},
      {"\x1a", "suspend"},
      // Typed characters beyond ASCII give nothing: their code page 437
      // bytes (a 84, a 85, u 81, e 82, inverted ! AD) would read as mouse
      // buttons, movements and Alt-X.
      {"\xC3\xA4", ""},
      {"\xC3\xA0", ""},
      {"\xC3\xBC", ""},
      {"\xC3\xA9x", "char 78"},
      {"\xC2\xA1", ""},
      {"\xE2\x98\xBA", ""},
      {"\xE2\x96\x91", ""},
      {"\xE9", ""},
      {"\xE9x", "char 78"},
      {"\xC3x", "char 78"},
      {"\xE2\x82\xAC", ""},
      {"\xF0\x9F\x98\x80", ""},
      // Unknown sequences vanish whole.
      {"\x1b[99~", ""},
      {"\x1b[?1;2c", ""},
      {"\x1b[200~", ""},
      {"\x1b[I", ""},
      {"\x1bOz", ""},
      {"\x1b[1;5X", ""},
      {"\x1b[" + std::string(60, '9') + "~", ""},
      {"\x1b[", ""},
      // Strings a terminal sends as replies vanish whole, however they end;
      // ESC P and ESC X that start none are Alt-P and Alt-X.
      {"\x1b]11;rgb:0000/0000/0000\x07", ""},
      {"\x1b]10;rgb:ffff/ffff/ffff\x1b\\", ""},
      {"\x1bP1$r0;1m\x1b\\", ""},
      {"\x1b_Gi=1;OK\x1b\\1", "char 31"},
      {"\x1b^note\x07", ""},
      {"\x1bXstring\x1b\\", ""},
      {"\x1b]0;title\x1b[A", "scan 48"},
      {"\x1b]" + std::string(4000, 'x') + "\x07", ""},
      {"\x1b]0;never ends", ""},
      {"\x1bP", "scan 19"},
      {"\x1bX1", "scan 2d; char 31"},
      // A control byte breaks a sequence off and counts on its own.
      {"\x1b[1\x03x", "break; char 78"},
      {"\x1b[\x1b[B", "scan 50"},
      // Mouse reports, SGR and X10; the wheel moves the highlight.
      {"\x1b[<0;10;5M", "press b0 10,5"},
      {"\x1b[<0;10;5m", "release b0 10,5"},
      {"\x1b[<2;1;1M", "press b2 1,1"},
      {"\x1b[<35;11;5M", "move b3 11,5"},
      {"\x1b[<32;300;60M", "move b0 300,60"},
      {"\x1b[<64;3;3M", "scan 48"},
      {"\x1b[<65;3;3M", "scan 50"},
      {"\x1b[<66;3;3M", ""},
      {"\x1b[<0;5M", ""},
      {"\x1b[<0;0;5M", ""},
      {"\x1b[M  \x1f", ""},
      {"\x1b[M *%", "press b0 10,5"},
      {"\x1b[M#*%", "release b3 10,5"},
      {"\x1b[M`!!", "scan 48"},
      // Several items in one read keep their order.
      {"a\x1b[Ab\x1bOP\x03", "char 61; scan 48; char 62; scan 3b; break"},
  };
  return *cases;
}

TEST(TerminalInput, EachTerminalsKeysAndReportsDecodeAsThePcDeliversThem) {
  for (const Case& c : KeyCases())
    EXPECT_EQ(Decode(c.bytes), c.events) << "bytes: " << c.bytes.substr(1);
}

// With input not quiet, anything that could still be the start of a sequence, including a partial
// UTF-8 character, is held back unconsumed.
TEST(TerminalInput, UnfinishedSequenceWaitsUntilInputIsQuiet) {
  const struct {
    std::string bytes;
    std::size_t consumed;
  } kCases[] = {{"\x1b", 0},       {"a\x1b", 1},    {"\x1b[", 0},         {"\x1b[1;", 0},
                {"\x1bO", 0},      {"\x1b\x1b", 0}, {"\x1b[[", 0},        {"\x1b[M ", 0},
                {"\x1b[<0;1", 0},  {"\xE2\x96", 0}, {"\x1b]11;rgb:0", 0}, {"\x1bP1$r", 0},
                {"\x1b_G\x1b", 0}, {"\x1bX", 0}};
  for (const auto& c : kCases) {
    const DecodedInput decoded = DecodeTerminalInput(c.bytes, false);
    EXPECT_EQ(decoded.consumed, c.consumed) << c.bytes.substr(1);
    // Holds here because the only byte consumed in any case is the single 'a', which is one event.
    EXPECT_EQ(decoded.events.size(), c.consumed);
  }
}

// Decodes as the host does: a first read, then the rest appended to what was
// left, the last decode once input is quiet.
std::string DecodeInTwoReads(const std::string& bytes, std::size_t split) {
  std::string pending = bytes.substr(0, split);
  // The first read alone, decoded as not quiet, may leave a prefix unconsumed.
  const DecodedInput first = DecodeTerminalInput(pending, false);
  // Example: "\x1b[A" split at 2 consumes nothing at first, so the second decode sees the whole
  // "\x1b[A".
  pending.erase(0, first.consumed);
  pending += bytes.substr(split);
  const DecodedInput second = DecodeTerminalInput(pending, true);
  EXPECT_EQ(second.consumed, pending.size());
  std::vector<TerminalEvent> events = first.events;
  events.insert(events.end(), second.events.begin(), second.events.end());
  return Describe(events);
}

// Every split point of every case is tried, including 0 and the full length.
TEST(TerminalInput, ASequenceSplitAcrossReadsDecodesAsInOneRead) {
  std::string all;
  for (const Case& c : KeyCases()) {
    all += c.bytes;
    for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
      EXPECT_EQ(DecodeInTwoReads(c.bytes, split), c.events) << c.bytes.substr(1) << " at " << split;
    }
  }
  // The concatenation is compared with its own whole decode and not with the joined expected
  // strings. A case ending in an ESC, for instance, can combine with the next case's bytes.
  const std::string whole = Decode(all);
  for (std::size_t split = 0; split <= all.size(); ++split) {
    ASSERT_EQ(DecodeInTwoReads(all, split), whole) << "split at " << split;
  }
}

TEST(TerminalInput, RandomBytesAreAllUsedUpAndDecodeTheSameInAnyReads) {
  const std::string alphabet = "\x1b\x1b[[O<;;0123456789~MmAPa$^\x03\x7f\xC3\xA9\xE2\x96\xF0 x";
  // A fixed seed, so a failing round repeats on every run.
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    // Lengths of 0 to 23; about one byte in four is arbitrary, the rest come from sequence
    // fragments.
    std::string bytes(random() % 24, ' ');
    for (char& byte : bytes) {
      byte = random() % 4 == 0 ? static_cast<char>(random() % 256)
                               : alphabet[random() % alphabet.size()];
    }
    const std::string whole = Decode(bytes);
    // Split in [0, size-1]; an empty string splits at 0.
    const std::size_t split = bytes.empty() ? 0 : random() % bytes.size();
    ASSERT_EQ(DecodeInTwoReads(bytes, split), whole);
  }
}

// Pressing button 0 sets bit 0 and pressing button 2 sets bit 1, while pressing button 1 changes
// nothing. Releasing 0 or 2 clears its bit, and releasing 3 clears both. Moves keep the mask.
TEST(TerminalInput, ButtonsFollowPressesAndReleases) {
  using Action = TerminalMouse::Action;
  const struct {
    std::uint8_t before;
    Action action;
    std::uint8_t button;
    std::uint8_t after;
  } kCases[] = {
      {0, Action::kPress, 0, 1},   {0, Action::kPress, 2, 2},   {1, Action::kPress, 2, 3},
      {0, Action::kPress, 1, 0},   {3, Action::kRelease, 0, 2}, {3, Action::kRelease, 2, 1},
      {3, Action::kRelease, 3, 0}, {1, Action::kMove, 0, 1},    {2, Action::kMove, 3, 2}};
  for (const auto& c : kCases) {
    // Only action and button are given; the other TerminalMouse fields keep their defaults.
    EXPECT_EQ(ButtonsAfter(c.before, {.action = c.action, .button = c.button}), c.after);
  }
}

}  // namespace
}  // namespace taviron
