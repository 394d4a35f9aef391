#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "native/native_files.h"
#include "native/safe_paths_posix.h"

namespace taviron {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0666;  // less the umask, as fopen creates files

int RecordFlags(NativeAccess access) {
  const int flags = O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  return access == NativeAccess::kCreateRecords ? flags | O_CREAT | O_TRUNC : flags;
}

TextSource SourceOf(mode_t mode) {
  if (S_ISFIFO(mode)) return TextSource::kPipe;
  return S_ISCHR(mode) || S_ISSOCK(mode) ? TextSource::kDevice : TextSource::kFile;
}

// A pipe that read nothing has ended once the kernel reports its hang-up,
// which Linux does for a FIFO only after a writer came and went; before
// that it merely has nothing yet. Bytes that came meanwhile are read first.
bool PipeEnded(int fd) {
  pollfd pipe = {fd, POLLIN, 0};
  return poll(&pipe, 1, 0) == 1 && (pipe.revents & (POLLIN | POLLHUP)) == POLLHUP;
}

// A stream on the descriptor, which is closed when there can be none.
std::FILE* StreamOn(int fd, const char* mode) {
  std::FILE* stream = fdopen(fd, mode);
  if (stream == nullptr) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return stream;
}

// A record file: a regular file, reached only through links that are safe
// to follow (OpenBeneathSafeLinks); opened without waiting, then switched to
// blocking.
int OpenRecords(const fs::path& path, int flags) {
  const int fd = OpenFollowingSafeLinks(path.string(), flags, kNewFileMode);
  if (fd < 0) return -1;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    errno = EACCES;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace

// O_NONBLOCK opens a FIFO without waiting for a writer and stays on: a
// regular file ignores it, a pipe or a device then reports that it has
// nothing yet instead of waiting for it.
NativeText OpenNativeText(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(fd);
    errno = EISDIR;
    return {};
  }
  return {StreamOn(fd, "rb"), SourceOf(status.st_mode)};
}

std::optional<std::size_t> ReadNativeText(const NativeText& text, char* buffer, std::size_t count) {
  const int fd = fileno(text.stream);
  const ssize_t got = read(fd, buffer, count);
  if (got > 0) return static_cast<std::size_t>(got);
  const bool nothing_yet = got < 0 ? errno == EAGAIN || errno == EINTR
                                   : text.source == TextSource::kPipe && !PipeEnded(fd);
  return nothing_yet ? std::nullopt : std::optional<std::size_t>(0);
}

WaitableFile WaitableFileOf(const NativeText& text) { return {fileno(text.stream)}; }

void WaitForFileAlone(WaitableFile file) {
  pollfd watched = {file.descriptor, POLLIN, 0};
  poll(&watched, 1, -1);
}

std::FILE* OpenNativeRecords(const fs::path& path, NativeAccess access) {
  const int fd = OpenRecords(path, RecordFlags(access));
  return fd < 0 ? nullptr : StreamOn(fd, "r+b");
}

// An unnamed file in the folder (O_TMPFILE), written whole, then linked to
// the name through its /proc entry; link() never replaces an existing name.
// The folder is reached through safe links only.
std::optional<int> LinkUnnamedFile(const fs::path& path, std::string_view bytes) {
  const FolderAndName place = OpenFolderOfLastPart(path.string());
  if (place.folder < 0) return errno;
  const int fd = openat(place.folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, kNewFileMode);
  int error = fd < 0 ? errno : 0;
  if (fd >= 0) {
    error = WriteAll(fd, bytes) ? 0 : ENOSPC;
    const std::string entry = "/proc/self/fd/" + std::to_string(fd);
    if (error == 0 &&
        linkat(AT_FDCWD, entry.c_str(), place.folder, place.name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      error = errno == ENOENT ? EOPNOTSUPP : errno;  // ENOENT: no /proc to link from
    }
    close(fd);
  }
  close(place.folder);
  // EOPNOTSUPP: this file system has no unnamed files; EISDIR, EINVAL: nor
  // has the kernel.
  if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL) return std::nullopt;
  return error;
}

void WriteStandardError(std::string_view text) {
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous);
  WriteAll(STDERR_FILENO, text);
  sigaction(SIGPIPE, &previous, nullptr);
}

}  // namespace taviron
