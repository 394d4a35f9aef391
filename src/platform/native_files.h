// Opening files on the host's file system for the DOS file layer, with the
// rules that keep a run from hanging on, or writing through, something that
// is not a plain file: a text file may be anything that reads (a file, a
// pipe, a device) but a directory; a record file must be a regular file, and
// a symbolic link to one is followed only where no other user can have put
// it (see OpenHostFile).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

namespace taviron {

enum class HostAccess : std::uint8_t {
  kReadText,       // read from the start
  kUpdateRecords,  // an existing file, read and written
  kCreateRecords,  // created or emptied, read and written
};

// Opens a host file for the access; null with errno set when it fails or the
// file may not be used so (EISDIR: a directory as a text file; EACCES: a
// record file that is no regular file, or a link that is not safe to follow).
// A link is safe to follow when it belongs to the user running the program
// or lies in a folder that only its owner may change (not sticky, not
// writable by group or others); elsewhere, as in /tmp, another user could
// have made it point at any of this user's files. Opening never waits for a
// device or a pipe of a record file.
std::FILE* OpenHostFile(const std::filesystem::path& path, HostAccess access);

// Puts a new file holding the bytes under the path with no name of its own
// before, so that a program killed meanwhile leaves nothing behind. Returns
// 0, EEXIST when a file of that name exists (it is left as it is) or another
// errno value; nothing when the host's file system cannot make a file without
// a name, for the caller to write it under a temporary name instead.
std::optional<int> LinkUnnamedFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace taviron
