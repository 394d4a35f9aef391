#include "hosts/terminal/terminal_database.h"

#include <term.h>

#include <algorithm>

#include "platform/cp437.h"

namespace taviron {
namespace {

bool Present(const char* value) {
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

// tputs hands its bytes to a callback that has no context of its own; they
// go to this string during one call.
thread_local std::string* t_padded = nullptr;

int AppendPaddedByte(int byte) {
  t_padded->push_back(static_cast<char>(byte));
  return byte;
}

// Padding ("$<5>") is for tputs to turn into delay characters, or into
// nothing where the terminal needs none.
std::string Padded(const char* value) {
  std::string text(value);
  if (text.find("$<") == std::string::npos) return text;
  std::string padded;
  t_padded = &padded;
  tputs(value, 1, AppendPaddedByte);
  t_padded = nullptr;
  return padded;
}

std::string Ready(const char* name) {
  const char* value = tigetstr(name);
  return Present(value) ? Padded(value) : std::string();
}

std::string Raw(const char* name) {
  const char* value = tigetstr(name);
  return Present(value) ? std::string(value) : std::string();
}

int Number(const char* name) { return std::max(tigetnum(name), 0); }

TerminalCapabilities ReadCapabilities() {
  TerminalCapabilities c{
      .clear = Ready("clear"),
      .line_start = Ready("cr"),
      .down = Ready("cud1"),
      .up = Ready("cuu1"),
      .left = Ready("cub1"),
      .right = Ready("cuf1"),
      .home = Ready("home"),
      .hide_cursor = Ready("civis"),
      .show_cursor = Ready("cnorm"),
      .plain = Ready("sgr0"),
      .bold = Ready("bold"),
      .blink = Ready("blink"),
      .reverse = Ready("rev"),
      .default_colours = Ready("op"),
      .enter_alternate = Ready("smcup"),
      .leave_alternate = Ready("rmcup"),
      .insert_on = Ready("smir"),
      .insert_off = Ready("rmir"),
      .insert_one = Ready("ich1"),
      .wrap_on = Ready("smam"),
      .wrap_off = Ready("rmam"),
      .default_cursor_style = Ready("Se"),
      .move = Raw("cup"),
      .move_to_column = Raw("hpa"),
      .move_left = Raw("cub"),
      .move_right = Raw("cuf"),
      .move_down = Raw("cud"),
      .move_up = Raw("cuu"),
      .insert_blanks = Raw("ich"),
      .repeat = Raw("rep"),
      .scroll_region = Raw("csr"),
      .foreground = Raw("setaf"),
      .background = Raw("setab"),
      .cursor_style = Raw("Ss"),
      .wraps = tigetflag("am") > 0,
      .wrap_delayed = tigetflag("xenl") > 0,
      .moves_keep_attributes = tigetflag("msgr") > 0,
      .erase_keeps_background = tigetflag("bce") > 0,
      .colours = Number("colors"),
      .colour_pairs = Number("pairs"),
      .attributes_without_colour = Number("ncv"),
      .height = Number("lines"),
      .width = Number("cols"),
      .mouse = Present(tigetstr("kmous")),
  };
  if (c.foreground.empty() || c.background.empty()) {
    c.foreground = Raw("setf");
    c.background = Raw("setb");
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
  if (setupterm(term, fd, &status) != 0) {  // OK is curses's, not term.h's
    return "unknown terminal type \"" + VisibleText(term) + "\"";
  }
  entry_ = cur_term;
  capabilities_ = ReadCapabilities();
  if (capabilities_.move.empty()) {
    return "terminal type \"" + VisibleText(term) + "\" cannot place the cursor";
  }
  return {};
}

std::string ExpandCapability(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  const char* expanded = tiparm(capability.c_str(), first, second);
  return expanded == nullptr ? std::string() : Padded(expanded);
}

}  // namespace taviron
