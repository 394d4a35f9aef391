/*
 * Loads one terminal type's terminfo entry through setupterm and copies its strings, flags and
 * numbers into TerminalCapabilities, so that drawing never looks anything up. Strings without
 * parameters are stored with their padding removed. Strings with parameters are stored as they
 * are; ExpandCapability runs them through tiparm and then removes padding from the result. Load
 * must succeed before capabilities() holds anything, and the destructor frees the loaded entry.
 */
#include "hosts/terminal/terminal_database.h"

#include <term.h>

#include <algorithm>

#include "pc/cp437.h"

namespace taviron {
namespace {

// An absent string capability is a null pointer. tigetstr returns (char*)-1 for a name that is not
// a string capability. Both count as absent.
bool Present(const char* value) {
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

// Padding ("$<5>", "$<5000*/>") asks for a delay after a string: pad
// characters or a sleep, which a terminal program's pseudo-terminal and any
// terminal with flow control need not, and which a hostile entry could make
// seconds long. It is dropped, so a frame never waits for it; "$<" that
// starts no padding stays text.
std::string Padded(const char* value) {
  std::string text(value);
  std::size_t start = 0;
  // The search starts again at the same place after an erase, so padding that follows other
  // padding is removed too. For example, "a$<5>b" finds '>' at 4 and becomes "ab". In "$<x" the
  // first non-digit comes straight after "$<", so it stays text.
  while ((start = text.find("$<", start)) != std::string::npos) {
    const std::size_t end = text.find_first_not_of("0123456789.*/", start + 2);
    if (end != std::string::npos && end > start + 2 && text[end] == '>') {
      text.erase(start, end + 1 - start);
    } else {
      start += 2;
    }
  }
  return text;
}

std::string Ready(const char* value) { return Present(value) ? Padded(value) : std::string(); }

// Parameterised strings keep their padding here because ExpandCapability strips it after tiparm.
// NumericCapability also leaves any string containing "$<" to tiparm.
std::string Raw(const char* value) { return Present(value) ? std::string(value) : std::string(); }

// Absent or cancelled numeric capabilities are negative; they become 0.
int Number(int value) { return std::max(value, 0); }

// The standard capabilities straight from the entry setupterm loaded, by
// term.h's names; the cursor styles, which are extensions, by their names.
TerminalCapabilities ReadCapabilities() {
  TerminalCapabilities c{
      .clear = Ready(clear_screen),
      .line_start = Ready(carriage_return),
      .down = Ready(cursor_down),
      .up = Ready(cursor_up),
      .left = Ready(cursor_left),
      .right = Ready(cursor_right),
      .home = Ready(cursor_home),
      .hide_cursor = Ready(cursor_invisible),
      .show_cursor = Ready(cursor_normal),
      .plain = Ready(exit_attribute_mode),
      .bold = Ready(enter_bold_mode),
      .blink = Ready(enter_blink_mode),
      .reverse = Ready(enter_reverse_mode),
      .default_colours = Ready(orig_pair),
      .enter_alternate = Ready(enter_ca_mode),
      .leave_alternate = Ready(exit_ca_mode),
      .insert_on = Ready(enter_insert_mode),
      .insert_off = Ready(exit_insert_mode),
      .insert_one = Ready(insert_character),
      .wrap_on = Ready(enter_am_mode),
      .wrap_off = Ready(exit_am_mode),
      .default_cursor_style = Ready(tigetstr("Se")),
      .line_drawing = Raw(acs_chars),
      .enter_line_drawing = Ready(enter_alt_charset_mode),
      .leave_line_drawing = Ready(exit_alt_charset_mode),
      .enable_line_drawing = Ready(ena_acs),
      .move = Raw(cursor_address),
      .move_to_column = Raw(column_address),
      .move_left = Raw(parm_left_cursor),
      .move_right = Raw(parm_right_cursor),
      .move_down = Raw(parm_down_cursor),
      .move_up = Raw(parm_up_cursor),
      .insert_blanks = Raw(parm_ich),
      .erase_characters = Raw(erase_chars),
      .scroll_region = Raw(change_scroll_region),
      .foreground = Raw(set_a_foreground),
      .background = Raw(set_a_background),
      .cursor_style = Raw(tigetstr("Ss")),
      .wraps = auto_right_margin > 0,
      .wrap_delayed = eat_newline_glitch > 0,
      .moves_keep_attributes = move_standout_mode > 0,
      .erase_keeps_background = back_color_erase > 0,
      .colours = Number(max_colors),
      .colour_pairs = Number(max_pairs),
      .attributes_without_colour = Number(no_color_video),
      .height = Number(lines),
      .width = Number(columns),
      .mouse = Present(key_mouse),
  };
  // If either ANSI colour string is missing, both are taken from setf/setb. That keeps the pair in
  // one colour order, which pc_colour_order tells the encoder.
  if (c.foreground.empty() || c.background.empty()) {
    c.foreground = Raw(set_foreground);
    c.background = Raw(set_background);
    c.pc_colour_order = true;
  }
  return c;
}

}  // namespace

TerminalDatabase::~TerminalDatabase() {
  if (entry_ != nullptr) del_curterm(entry_);
}

std::string TerminalDatabase::Load(const char* term, int fd) {
  if (term == nullptr || *term == '\0') return "TERM is not set, so the terminal cannot be driven";
  int status = 0;
  // Given a status pointer, setupterm reports failure through its return value instead of ending
  // the program.
  if (setupterm(term, fd, &status) != 0) {  // OK is curses's, not term.h's
    return "unknown terminal type \"" + VisibleText(term) + "\"";
  }
  // The entry is kept so that the destructor can free it with del_curterm.
  entry_ = cur_term;
  capabilities_ = ReadCapabilities();
  // The terminal is refused without cup, although capabilities_ has already been filled.
  if (capabilities_.move.empty()) {
    return "terminal type \"" + VisibleText(term) + "\" cannot place the cursor";
  }
  return {};
}

std::string ExpandCapability(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  // tiparm's result is copied into a std::string at once. Null, on failure, gives an empty string.
  const char* expanded = tiparm(capability.c_str(), first, second);
  return expanded == nullptr ? std::string() : Padded(expanded);
}

}  // namespace taviron
