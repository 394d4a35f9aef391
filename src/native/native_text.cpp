#include <string>

#include "native/native_paths.h"
#include "pc/pc_font.h"
#include "pc/utf8.h"

// The one place where native text (a name typed as an argument) turns
// into what the PC shows, the same on every system.
namespace taviron {

std::string NativeTextAsPcText(std::string_view text, PcFont& font) {
  if (!IsUtf8(text)) {
    NoteTextCodes(font, text);
    return std::string(text);
  }
  NoteUtf8TextCodes(text, font);
  return Utf8ToPcText(text, font);
}

}  // namespace taviron
