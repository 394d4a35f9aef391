#include <string>

#include "platform/machine.h"
#include "platform/native_paths.h"
#include "platform/pc_font.h"
#include "platform/utf8.h"

// The one place where native text (a name typed as an argument) turns
// into what the PC shows, the same on every system.
namespace taviron {

std::string NativeTextAsPcText(std::string_view text) {
  if (!IsUtf8(text)) {
    NoteTextCodes(Pc().font, text);
    return std::string(text);
  }
  NoteUtf8TextCodes(text, Pc().font);
  return Utf8ToPcText(text, Pc().font);
}

}  // namespace taviron
