#include "platform/followed_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/staged_file.h"

namespace bextu {
namespace {

// Links followed at most, as the kernel's limit.
constexpr int kMostLinks = 40;

// True when the link described by `link`, an entry of `folder`, may be followed by this process.
bool MayFollow(const struct stat& link, const struct stat& folder) {
  if (link.st_uid == ::geteuid()) return true;
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  if ((folder.st_mode & kShared) != kShared) return true;
  return folder.st_uid == link.st_uid;
}

// `path` with its folder resolved to a path without links; 0 or the error.
int WithRealFolder(const std::filesystem::path& path, std::filesystem::path& real) {
  char* folder = ::realpath(FolderOf(path).c_str(), nullptr);
  if (folder == nullptr) return errno;
  real = std::filesystem::path(folder) / path.filename();
  std::free(folder);
  return 0;
}

}  // namespace

ErrnoResult FollowLinks(const std::filesystem::path& name, std::filesystem::path& file) {
  std::filesystem::path at = name;
  for (int followed = 0;; ++followed) {
    struct stat link {};
    if (::lstat(at.c_str(), &link) != 0) {
      if (errno != ENOENT || followed > 0) return ErrnoResult(errno);
      file = name;
      return ErrnoResult();
    }
    if (!S_ISLNK(link.st_mode)) {
      if (followed > 0) return ErrnoResult(WithRealFolder(at, file));
      file = name;
      return ErrnoResult();
    }
    if (followed == kMostLinks) return ErrnoResult(ELOOP);
    if (const int error = WithRealFolder(at, at); error != 0) return ErrnoResult(error);
    struct stat folder {};
    if (::stat(FolderOf(at).c_str(), &folder) != 0) return ErrnoResult(errno);
    if (!MayFollow(link, folder)) return ErrnoResult(kLinkNotFollowed);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(at.c_str(), target, sizeof target);
    if (n < 0) return ErrnoResult(errno);
    if (static_cast<size_t>(n) == sizeof target) return ErrnoResult(ENAMETOOLONG);
    at = FolderOf(at) / std::string(target, static_cast<size_t>(n));
  }
}

}  // namespace bextu
