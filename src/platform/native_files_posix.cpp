#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/native_files.h"

namespace taviron {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0666;  // less the umask, as fopen creates files

// A folder in which users other than its owner may make or replace entries.
bool SharedFolder(const fs::path& folder) {
  struct stat status {};
  if (stat(folder.empty() ? "." : folder.c_str(), &status) != 0) return true;
  return (status.st_mode & (S_ISVTX | S_IWGRP | S_IWOTH)) != 0;
}

int RecordFlags(HostAccess access) {
  const int flags = O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  return access == HostAccess::kCreateRecords ? flags | O_CREAT | O_TRUNC : flags;
}

// A text file: anything that reads but a directory.
int OpenText(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  struct stat status {};
  if (fd >= 0 && fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(fd);
    errno = EISDIR;
    return -1;
  }
  return fd;
}

// A record file: a regular file, reached through a link only when the link
// is safe to follow; opened without waiting, then switched to blocking.
int OpenRecords(const fs::path& path, int flags) {
  int fd = open(path.c_str(), flags | O_NOFOLLOW, kNewFileMode);
  struct stat link {};
  if (fd < 0 && errno == ELOOP && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (link.st_uid != geteuid() && SharedFolder(path.parent_path())) {
      errno = EACCES;
      return -1;
    }
    fd = open(path.c_str(), flags, kNewFileMode);
  }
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

std::FILE* OpenHostFile(const fs::path& path, HostAccess access) {
  const bool text = access == HostAccess::kReadText;
  const int fd = text ? OpenText(path) : OpenRecords(path, RecordFlags(access));
  if (fd < 0) return nullptr;
  std::FILE* stream = fdopen(fd, text ? "rb" : "r+b");
  if (stream == nullptr) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return stream;
}

// An unnamed file in the folder (O_TMPFILE), written whole, then linked to
// the name through its /proc entry; link() never replaces an existing name.
std::optional<int> LinkUnnamedFile(const fs::path& path, std::string_view bytes) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, kNewFileMode);
  if (fd < 0) {
    // EOPNOTSUPP: this file system has no unnamed files; EISDIR, EINVAL: nor
    // has the kernel.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
    return errno;
  }
  int error = WriteAll(fd, bytes) ? 0 : ENOSPC;
  if (error == 0) {
    const std::string entry = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      error = errno;
    }
  }
  close(fd);
  if (error == ENOENT) return std::nullopt;  // no /proc to link from
  return error;
}

}  // namespace taviron
