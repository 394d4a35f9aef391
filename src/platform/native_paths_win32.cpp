#include <string>

#include "common/text.h"
#include "platform/cp437.h"
#include "platform/cp437_utf16.h"
#include "platform/machine.h"
#include "platform/native_paths.h"

// Windows names need no matching: "\", drive letters and names in any case are
// native. Names are code page 437 text and reach the file system as Unicode.
namespace taviron {
namespace {

namespace fs = std::filesystem;

fs::path WidePath(std::string_view cp437_name) {
  const std::u16string units = Cp437ToUtf16(cp437_name);
  return fs::path(std::wstring(units.begin(), units.end()));
}

}  // namespace

fs::path HostPath(std::string_view name) {
  fs::path path = WidePath(name);
  const std::string& directory = Pc().config.current_directory;
  if (path.is_relative() && !directory.empty()) return WidePath(directory) / path;
  return path;
}

std::string HostTextAsCp437(std::string_view text) { return std::string(text); }

std::string ShownName(std::string_view name) { return UpperCaseName(name).Str(); }

std::string ReportedName(std::string_view name) { return VisibleText(ShownName(name)); }

}  // namespace taviron
