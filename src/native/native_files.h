// Opening files on the native file system for the DOS file layer, with the
// rules that keep a run from hanging on, or writing through, something that
// is not a plain file: a text file may be anything that reads (a file, a
// pipe, a device) but a directory, and is read, where the system allows it,
// without blocking in the kernel, so that a pipe that delivers nothing
// cannot hold the program beyond the reach of the keyboard and signals; a
// record file must be a regular file, reached through no symbolic link that
// another user made (see OpenNativeRecords). Also the program's own lines on
// standard error.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "native/waitable_file.h"

namespace taviron {

// Where a text file's bytes come from, as far as its reader must know.
enum class TextSource : std::uint8_t {
  kFile,    // all there: a read that gets nothing is at the end
  kDevice,  // a terminal or another device: may have nothing yet
  kPipe,    // a pipe or FIFO: may have nothing yet, nor before a writer came
};

struct NativeText {
  std::FILE* stream = nullptr;
  TextSource source = TextSource::kFile;
};

// Opens a text file without waiting for a writer (a FIFO opens at once);
// no stream, with errno set, when it fails or is a directory (EISDIR).
NativeText OpenNativeText(const std::filesystem::path& path);

// Up to count bytes of a text file: how many were read, 0 at its end; nothing
// when a pipe or a device has nothing yet, for the caller to wait on the file
// (WaitableFileOf) and read again. Never waits itself.
std::optional<std::size_t> ReadNativeText(const NativeText& text, char* buffer, std::size_t count);

// What a host waits on for the text file.
WaitableFile WaitableFileOf(const NativeText& text);

// Waits until the file has something to read or has ended, however long that
// takes (a signal may cut the wait short): the wait of a host with no input
// of its own to watch meanwhile.
void WaitForFileAlone(WaitableFile file);

enum class NativeAccess : std::uint8_t {
  kUpdateRecords,  // an existing file, read and written
  kCreateRecords,  // created or emptied, read and written
};

// Opens a record file for the access; null with errno set when it fails or
// the file may not be used so (EACCES: no regular file, or a link on the way
// that is not safe to follow). A link, the last part's or a folder's, is
// safe to follow when it belongs to the user running the program or to root:
// another user's link could point at any of this user's files. Opening never
// waits for a device or a pipe.
std::FILE* OpenNativeRecords(const std::filesystem::path& path, NativeAccess access);

// Puts a new file holding the bytes under the path (its folder reached
// through safe links only) with no name of its own before, so that a program killed meanwhile
// leaves nothing behind. Returns 0, EEXIST when a file of that name exists (it is left as it is) or
// another errno value; nothing when the native file system cannot make a file without a name, for
// the caller to write it under a temporary name instead.
std::optional<int> LinkUnnamedFile(const std::filesystem::path& path, std::string_view bytes);

// Writes the text to standard error whole. A standard error that is a closed
// pipe loses it instead of ending the program by SIGPIPE, so that the exit
// code stays the program's.
void WriteStandardError(std::string_view text);

}  // namespace taviron
