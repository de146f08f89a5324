// Following the symbolic links at a file's name as the kernel's protected_symlinks rule does, so
// that a save never writes through a link that another user planted in a shared folder.
#pragma once

#include <cerrno>
#include <filesystem>

#include "platform/errno_result.h"

namespace bextu {

// The error of a link that is not followed.
constexpr int kLinkNotFollowed = EACCES;

// Sets `file` to the file that `name` names through the symbolic links at its end, each followed
// only when it is the calling user's own, or its folder is not both sticky and writable by
// everyone, or its owner owns that folder (`name` itself when it is no link). The folders on the
// way are resolved; the name need not exist. success or the error (kLinkNotFollowed, ENOENT for a
// dangling link, ELOOP, ENAMETOOLONG).
ErrnoResult FollowLinks(const std::filesystem::path& name, std::filesystem::path& file);

}  // namespace bextu
