// Finding DOS-style names on the host's file system: relative names resolve
// against the machine's current directory, and a name that does not exist as
// given is matched part by part without regard to case.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace taviron {

// The host path for a name: as given when it exists, else each part matched
// without regard to case where a match exists and kept as given where none
// does (so a new file is created under the name as given). In a folder that
// others may write to, only an entry of the user or of root matches.
std::filesystem::path HostPath(std::string_view name);

// Text the host gave, such as a file name typed as an argument, as the PC's
// screen shows it: text in UTF-8 (the Windows command line always is) as its
// code page 437 characters ("?" where there is none), any other as its bytes.
// The one place where such text meets the PC's characters (host_text.cpp).
std::string HostTextAsCp437(std::string_view text);

// A file name the host gave, as messages on the PC's screen show it: on
// POSIX as typed (HostTextAsCp437), since on a case-sensitive file system the
// upper-cased name names another file; on Windows upper-cased (UpperCaseName)
// as DOS shows names.
std::string ShownName(std::string_view name);

// A file name the host gave, as a report on standard error shows it: UTF-8,
// with the case ShownName gives it. On POSIX a name in UTF-8 keeps the
// characters code page 437 lacks, which the screen shows as "?"; any other
// name shows its code page 437 glyphs, control characters as ^X.
std::string ReportedName(std::string_view name);

}  // namespace taviron
