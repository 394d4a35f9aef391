// What a terminal sends, turned into what the PC keyboard and mouse would
// deliver. A pure function over bytes, so that every terminal's variants can
// be checked in a table and the decoder fuzzed: keys in the variants of xterm,
// tmux, screen, rxvt and the Linux console, Alt and a letter, Enter as CR or
// LF, and SGR (and X10) mouse reports. Characters beyond ASCII, sequences it
// does not know and the strings terminals send as replies (OSC, DCS, APC,
// PM, SOS) are swallowed whole, never seen as Esc and characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pc/pc_keys.h"

namespace taviron {

// One mouse report, in the terminal's 1-based cells.
struct TerminalMouse {
  enum class Action : std::uint8_t { kPress, kRelease, kMove };
  Action action = Action::kMove;
  std::uint8_t button = 3;  // 0 left, 1 middle, 2 right, 3 none or unknown
  int column = 1;
  int row = 1;
};

struct TerminalEvent {
  enum class Kind : std::uint8_t {
    kKey,      // a key stroke as the BIOS reports it (the mouse wheel arrives as Up/Down)
    kBreak,    // Ctrl-C: the PC's Ctrl-Break
    kSuspend,  // Ctrl-Z: stop the job, as in any terminal program
    kMouse,
  };
  Kind kind = Kind::kKey;
  KeyStroke key{};
  TerminalMouse mouse{};
};

struct DecodedInput {
  std::vector<TerminalEvent> events;
  // Bytes used up. The rest is the start of a sequence that may still be
  // arriving; it is decoded again with more bytes or once input went quiet.
  std::size_t consumed = 0;
};

// Decodes the bytes. With quiet false an unfinished sequence at the end (a
// lone Esc above all) is left unconsumed; with quiet true (nothing more came
// for the escape delay) a lone Esc is the Esc key and any other unfinished
// sequence is dropped.
DecodedInput DecodeTerminalInput(std::string_view bytes, bool quiet);

// The mouse buttons held (bit 0 left, bit 1 right) after a report. The middle
// button is not the PC mouse's; a release of an unknown button releases all.
std::uint8_t ButtonsAfter(std::uint8_t buttons, const TerminalMouse& mouse);

}  // namespace taviron
