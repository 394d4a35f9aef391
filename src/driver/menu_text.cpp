/*
 * Reads a menu file into memory in 4 KiB blocks and then hands out its lines one at a time.
 * ReadMenuText settles the line end, the encoding and the start position once; ReadLine then only
 * moves position through the bytes.
 */
#include "driver/menu_text.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "pc/machine.h"
#include "pc/utf8.h"

namespace taviron {
namespace {

constexpr char kCtrlZ = 0x1A;
// A menu needs a heading and 18 entries; no real menu file comes near this,
// and a file that never ends (a device) must not read forever.
constexpr std::size_t kMostTextBytes = 1 << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

MenuText ReadMenuText(DosFile& file) {
  MenuText text;
  std::array<char, 4096> block{};
  for (bool more = true; more;) {
    const std::string_view got(block.data(), ReadBytes(file, block.data(), block.size()));
    const std::size_t stop = got.find(kCtrlZ);
    text.bytes.append(got.substr(0, stop));
    // Stops on an empty read, at a Ctrl-Z, or once 1 MiB is held; the size is checked after
    // appending, so up to one more block may be kept.
    more = !got.empty() && stop == std::string_view::npos && text.bytes.size() < kMostTextBytes;
  }
  CloseFile(file);
  if (text.bytes.find('\r') == std::string::npos) text.line_end = '\n';
  text.utf8 = IsUtf8(text.bytes);
  if (text.utf8 && text.bytes.starts_with(kByteOrderMark)) text.position = kByteOrderMark.size();
  if (text.utf8) {
    NoteUtf8TextCodes(text.bytes, Pc().font);
  } else {
    NoteTextCodes(Pc().font, text.bytes);
  }
  return text;
}

bool AtEnd(const MenuText& text) { return text.position >= text.bytes.size(); }

ShortString<80> ReadLine(MenuText& text) {
  const std::string_view rest = std::string_view(text.bytes).substr(text.position);
  const std::size_t end = std::min(rest.find(text.line_end), rest.size());
  const std::string_view line = rest.substr(0, end);
  text.position += end;
  // Skips the line end: two bytes for CR LF, otherwise one. For "A\r\nB", position moves from A
  // past both bytes to B.
  if (end < rest.size()) text.position += rest.substr(end, 2) == "\r\n" ? 2 : 1;
  // Position has already passed the whole line, so what the 80-cell cut drops is skipped rather
  // than read as the next line.
  return ShortString<80>(text.utf8 ? Utf8ToPcText(line, Pc().font, 80) : line);
}

}  // namespace taviron
