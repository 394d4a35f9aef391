// The terminal's entry in the terminal database (terminfo), read once through
// libtinfo: the strings and flags the terminal writer uses, kept as copies so
// that nothing is looked up while drawing. Strings without parameters are
// ready to send; strings with parameters stay in terminfo's form and are
// expanded by ExpandCapability.
#pragma once

#include <string>

struct term;  // libtinfo's TERMINAL

namespace taviron {

// An empty string: the terminal has no such capability. The terminfo name of
// each is in its comment.
struct TerminalCapabilities {
  // Ready to send.
  std::string clear;                 // clear: blank screen, cursor home
  std::string line_start;            // cr
  std::string down;                  // cud1
  std::string up;                    // cuu1
  std::string left;                  // cub1
  std::string right;                 // cuf1
  std::string home;                  // home
  std::string hide_cursor;           // civis
  std::string show_cursor;           // cnorm
  std::string plain;                 // sgr0: every attribute off
  std::string bold;                  // bold
  std::string blink;                 // blink
  std::string reverse;               // rev
  std::string default_colours;       // op
  std::string enter_alternate;       // smcup: the alternate screen
  std::string leave_alternate;       // rmcup
  std::string insert_on;             // smir
  std::string insert_off;            // rmir
  std::string insert_one;            // ich1
  std::string wrap_on;               // smam
  std::string wrap_off;              // rmam
  std::string default_cursor_style;  // Se
  std::string line_drawing;          // acsc: pairs of a VT100 line-drawing letter and its byte
  std::string enter_line_drawing;    // smacs
  std::string leave_line_drawing;    // rmacs
  std::string enable_line_drawing;   // enacs
  // With parameters, for ExpandCapability.
  std::string move;              // cup: row, column (0-based)
  std::string move_to_column;    // hpa: column
  std::string move_left;         // cub: count
  std::string move_right;        // cuf: count
  std::string move_down;         // cud: count
  std::string move_up;           // cuu: count
  std::string insert_blanks;     // ich: count
  std::string erase_characters;  // ech: count
  std::string scroll_region;     // csr: first row, last row
  std::string foreground;        // setaf, else setf: colour
  std::string background;        // setab, else setb: colour
  std::string cursor_style;      // Ss: style number (DECSCUSR)
  bool pc_colour_order = false;  // foreground and background are setf/setb: 1 blue, 4 red
  // Flags and numbers.
  bool wraps = false;                   // am: the last column moves the cursor on
  bool wrap_delayed = false;            // xenl: ... only with the next character
  bool moves_keep_attributes = false;   // msgr
  bool erase_keeps_background = false;  // bce: erased cells take the background colour
  int colours = 0;                      // colors
  int colour_pairs = 0;                 // pairs
  int attributes_without_colour = 0;    // ncv: terminfo attribute bits not to mix with colour
  int height = 0;                       // lines: the size when the terminal tells none
  int width = 0;                        // cols
  bool mouse = false;                   // kmous: the terminal reports mouse actions
};

// The terminfo bits of ncv for the attributes the writer uses.
constexpr int kNoColourReverse = 4;
constexpr int kNoColourBlink = 8;
constexpr int kNoColourBold = 32;

// The entry of one terminal type, loaded (setupterm) once and freed with the
// object. libtinfo keeps it as its current terminal while loaded: tputs
// decides padding from it.
class TerminalDatabase {
 public:
  TerminalDatabase() = default;
  ~TerminalDatabase();
  TerminalDatabase(const TerminalDatabase&) = delete;
  TerminalDatabase& operator=(const TerminalDatabase&) = delete;

  // Reads the entry of terminal type `term` for the terminal on fd. Returns
  // an empty text, or one line saying why the terminal cannot be driven (no
  // TERM, a type the database does not know, no cursor addressing).
  std::string Load(const char* term, int fd);
  const TerminalCapabilities& capabilities() const { return capabilities_; }

 private:
  ::term* entry_ = nullptr;
  TerminalCapabilities capabilities_;
};

// A string with parameters expanded (tiparm), passed through tputs where it
// has padding. Empty for an empty capability.
std::string ExpandCapability(const std::string& capability, int first, int second = 0);

}  // namespace taviron
