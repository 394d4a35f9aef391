#include <string>

#include "common/text.h"
#include "native/native_paths.h"
#include "pc/cp437.h"
#include "pc/cp437_utf16.h"
#include "pc/utf8.h"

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

fs::path NativePath(std::string_view name, const std::string& current_directory) {
  fs::path path = WidePath(name);
  if (path.is_relative() && !current_directory.empty()) return WidePath(current_directory) / path;
  return path;
}

std::string ShownName(std::string_view name, PcFont& font) {
  return NativeTextAsPcText(IsUtf8(name) ? UpperCaseUtf8Name(name) : UpperCaseName(name).Str(),
                            font);
}

std::string ReportedName(std::string_view name) {
  return IsUtf8(name) ? UpperCaseUtf8Name(name) : VisibleText(UpperCaseName(name).View());
}

}  // namespace taviron
