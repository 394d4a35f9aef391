// Finding DOS-style names on the native file system: relative names resolve
// against the current directory given (the machine's), and a name that does not exist as
// given is matched part by part without regard to case.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "pc/pc_font.h"

namespace taviron {

// The native path for a name: as given when it exists, else each part matched
// without regard to case where a match exists and kept as given where none
// does (so a new file is created under the name as given). In a folder that
// others may write to, only an entry of the user or of root matches. A
// relative name resolves in current_directory; empty: the process's.
std::filesystem::path NativePath(std::string_view name, const std::string& current_directory);

// Native text, such as a file name typed as an argument, as the PC's
// screen shows it: text in UTF-8 (the Windows command line always is) in the
// codes of the run's font (Utf8ToPcText), which takes the codes it needs, any other as its code
// page 437 bytes. The one place where such text meets the PC's characters (native_text.cpp).
std::string NativeTextAsPcText(std::string_view text, PcFont& font);

// A native file name, as messages on the PC's screen show it: on
// POSIX as typed (NativeTextAsPcText), since on a case-sensitive file system the
// upper-cased name names another file; on Windows upper-cased (UpperCaseName)
// as DOS shows names, before the font gives codes, so that no code the font
// gives is taken for a small letter.
std::string ShownName(std::string_view name, PcFont& font);

// A native file name, as a report on standard error shows it: UTF-8,
// with the case ShownName gives it. A name in UTF-8 keeps the characters
// code page 437 lacks, as the run's font shows them; any other
// name shows its code page 437 glyphs, control characters as ^X.
std::string ReportedName(std::string_view name);

}  // namespace taviron
