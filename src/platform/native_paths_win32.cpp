#include <string>

#include "common/text.h"
#include "platform/cp437.h"
#include "platform/cp437_utf16.h"
#include "platform/machine.h"
#include "platform/native_paths.h"
#include "platform/utf8.h"

// Windows names need no matching: "\", drive letters and names in any case are
// native. The program's arguments are UTF-8 (the command line read as
// Unicode), which reaches the file system as the same Unicode name; any other
// name is code page 437 text.
namespace taviron {
namespace {

namespace fs = std::filesystem;

fs::path WidePath(std::string_view name) {
  if (IsUtf8(name)) return fs::path(std::u8string(name.begin(), name.end()));
  const std::u16string units = Cp437ToUtf16(name);
  return fs::path(std::wstring(units.begin(), units.end()));
}

}  // namespace

fs::path NativePath(std::string_view name) {
  fs::path path = WidePath(name);
  const std::string& directory = Pc().config.current_directory;
  if (path.is_relative() && !directory.empty()) return WidePath(directory) / path;
  return path;
}

std::string ShownName(std::string_view name) {
  return NativeTextAsPcText(IsUtf8(name) ? UpperCaseUtf8Name(name) : UpperCaseName(name).Str());
}

std::string ReportedName(std::string_view name) {
  return IsUtf8(name) ? UpperCaseUtf8Name(name) : VisibleText(UpperCaseName(name).View());
}

}  // namespace taviron
