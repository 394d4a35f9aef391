// Paths a run writes through, walked one part at a time from an open folder,
// so that every symbolic link on the way, folders included, is checked
// before it is followed and nothing can be swapped in between the check and
// the use: a link is followed only when it belongs to the user running the
// program or to root. Another user's link could point anywhere, at any of
// this user's files (root's included), wherever it lies.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace taviron {

// A link, or an entry the any-case lookup may pick in a folder that others
// may write to: one made by the user running the program or by root.
bool OwnedByUserOrRoot(uid_t owner);

// open() of the path with the flags and mode, where each link met on the way
// is followed only when OwnedByUserOrRoot; EACCES when one is not. The last
// part is opened with O_NOFOLLOW, so that it is never a link itself.
int OpenFollowingSafeLinks(std::string_view path, int flags, mode_t mode);

// The folder that holds the path's last part, reached as OpenFollowingSafeLinks
// reaches it (an O_PATH descriptor for the *at calls, for the caller to
// close), and that part's name, which is not looked at; folder -1 with errno
// set when there is none.
struct FolderAndName {
  int folder = -1;
  std::string name;
};
FolderAndName OpenFolderOfLastPart(std::string_view path);

}  // namespace taviron
