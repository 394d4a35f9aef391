#include <string>

#include "platform/native_paths.h"
#include "platform/utf8.h"

// The one place where text the host gave (a name typed as an argument) turns
// into what the PC shows, the same on every host.
namespace taviron {

std::string HostTextAsCp437(std::string_view text) {
  return IsUtf8(text) ? Utf8ToCp437(text) : std::string(text);
}

}  // namespace taviron
