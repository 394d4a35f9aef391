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
// does (so a new file is created under the name as given).
std::filesystem::path HostPath(std::string_view name);

// Text the host gave, such as a file name typed as an argument, as the PC's
// screen shows it: on POSIX text in UTF-8 in the codes of the run's font
// (Utf8ToPcText), any other as its code page 437 bytes; on Windows the text
// is code page 437 already.
std::string HostTextAsPcText(std::string_view text);

// A file name the host gave as messages on the PC's screen show it:
// upper-cased as messages show names, then as PC text (HostTextAsPcText),
// so that no code the font gives is taken for a small letter.
std::string ShownName(std::string_view name);

// A file name the host gave, as a report on standard error shows it: UTF-8,
// upper-cased as messages show names. On POSIX a name in UTF-8 keeps the
// characters code page 437 lacks, as the run's font shows them; any other
// name shows its code page 437 glyphs, control characters as ^X.
std::string ReportedName(std::string_view name);

}  // namespace taviron
