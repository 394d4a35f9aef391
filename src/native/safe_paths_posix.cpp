#include "native/safe_paths_posix.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <string>

namespace taviron {
namespace {

constexpr int kMostLinks = 40;  // links followed on one path, as the kernel allows

// Where a walk stands: the folder reached so far and the parts still ahead.
struct Walk {
  int folder = -1;  // O_PATH descriptor
  std::deque<std::string> parts;
  int links = 0;
};

void MoveTo(Walk& walk, int folder) {
  if (walk.folder >= 0) close(walk.folder);
  walk.folder = folder;
}

// The path's parts go ahead of those still left; an absolute path starts
// again at the root folder.
void PutAhead(Walk& walk, std::string_view path) {
  std::deque<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  walk.parts.insert(walk.parts.begin(), parts.begin(), parts.end());
  if (!path.empty() && path.front() == '/') {
    MoveTo(walk, open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  }
}

Walk StartWalk(std::string_view path) {
  Walk walk;
  walk.folder = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  PutAhead(walk, path);
  if (walk.parts.empty()) walk.parts.emplace_back(".");
  return walk;
}

void EndWalk(Walk& walk) {
  const int error = errno;
  MoveTo(walk, -1);
  errno = error;
}

// Follows the link open as `link` (O_PATH | O_NOFOLLOW) when it is safe to:
// its target's parts go ahead. False with errno set when not.
bool FollowLink(Walk& walk, int link) {
  struct stat status {};
  if (fstat(link, &status) != 0) return false;
  if (!S_ISLNK(status.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  if (!OwnedByUserOrRoot(status.st_uid)) {
    errno = EACCES;
    return false;
  }
  if (++walk.links > kMostLinks) {
    errno = ELOOP;
    return false;
  }
  std::string target(PATH_MAX, '\0');
  // The link's own descriptor: the target read is that of the link checked.
  const ssize_t length = readlinkat(link, "", target.data(), target.size());
  if (length <= 0) return false;
  target.resize(static_cast<std::size_t>(length));
  PutAhead(walk, target);
  return walk.folder >= 0;
}

// Opens the part in the walk's folder without following it and follows it
// when it is a link.
bool FollowLinkNamed(Walk& walk, const std::string& part) {
  const int link = openat(walk.folder, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (link < 0) return false;
  const bool followed = FollowLink(walk, link);
  const int error = errno;
  close(link);
  errno = error;
  return followed;
}

// Walks every part but the last: folders are entered, safe links followed.
bool WalkFolders(Walk& walk) {
  while (walk.folder >= 0 && walk.parts.size() > 1) {
    const std::string part = std::move(walk.parts.front());
    walk.parts.pop_front();
    const int entry = openat(walk.folder, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (entry < 0) return false;
    struct stat status {};
    if (fstat(entry, &status) == 0 && S_ISDIR(status.st_mode)) {
      MoveTo(walk, entry);
      continue;
    }
    const bool followed = FollowLink(walk, entry);
    const int error = errno;
    close(entry);
    errno = error;
    if (!followed) return false;
  }
  return walk.folder >= 0;
}

}  // namespace

bool OwnedByUserOrRoot(uid_t owner) { return owner == geteuid() || owner == 0; }

int OpenFollowingSafeLinks(std::string_view path, int flags, mode_t mode) {
  Walk walk = StartWalk(path);
  int fd = -1;
  while (WalkFolders(walk)) {
    const std::string last = std::move(walk.parts.front());
    walk.parts.pop_front();
    fd = openat(walk.folder, last.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != ELOOP || !FollowLinkNamed(walk, last)) break;
  }
  EndWalk(walk);
  return fd;
}

FolderAndName OpenFolderOfLastPart(std::string_view path) {
  Walk walk = StartWalk(path);
  if (!WalkFolders(walk)) {
    EndWalk(walk);
    return {};
  }
  return {walk.folder, walk.parts.front()};
}

}  // namespace taviron
