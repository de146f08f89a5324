#include "platform/staged_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include "platform/file_faults.h"
#include "platform/file_identity.h"

namespace bextu {
namespace {

// Staging names: the prefix and a fixed count of letters and digits drawn at random.
constexpr std::string_view kStagingPrefix = ".~bexTU.";
constexpr size_t kStagingLetters = 12;
constexpr std::string_view kLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kNameAttempts = 100;

// The error of an injected fault or of a failed call (errno).
int Failed(int injected) {
  if (injected != 0) errno = injected;
  return errno;
}

}  // namespace

bool DiskRefuses(int error) {
  return error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

bool IsStagingName(std::string_view name) {
  if (name.size() != kStagingPrefix.size() + kStagingLetters) return false;
  if (name.substr(0, kStagingPrefix.size()) != kStagingPrefix) return false;
  return name.substr(kStagingPrefix.size()).find_first_not_of(kLetters) == std::string_view::npos;
}

std::filesystem::path StagingName(const std::filesystem::path& folder) {
  std::random_device random;
  std::uniform_int_distribution<size_t> pick(0, kLetters.size() - 1);
  std::string name(kStagingPrefix);
  for (size_t i = 0; i < kStagingLetters; ++i) name += kLetters[pick(random)];
  return folder / name;
}

void RemoveStaleStagingFiles(const std::filesystem::path& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsStagingName(entry->d_name)) continue;
    // A running save holds its staging files locked; a file that can be locked is a leftover.
    FileHandle file(::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat held {};
    struct stat named {};
    if (!file.IsOpen() || ::fstat(file.Get(), &held) != 0 || !S_ISREG(held.st_mode)) continue;
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(held, named)) {
      ::unlinkat(dirFd, entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  return folder.empty() ? "." : folder;
}

void SyncFolderOf(const std::filesystem::path& path) {
  const std::filesystem::path folder = FolderOf(path);
  FileHandle dir = OpenFile(folder, O_RDONLY | O_DIRECTORY);
  if (dir.IsOpen()) (void)SyncToDisk(FileCall::SyncFolder, dir.Get(), folder);
}

void HoldAgainstRemoval(int fd) {
  ::flock(fd, LOCK_SH | LOCK_NB);
}

ErrnoResult RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  const int injected = InjectedError(FileCall::Rename, to);
  if (injected != 0 || ::rename(from.c_str(), to.c_str()) != 0) {
    return ErrnoResult(Failed(injected));
  }
  return ErrnoResult();
}

ErrnoResult ExchangeFiles(const std::filesystem::path& a, const std::filesystem::path& b) {
  const int injected = InjectedError(FileCall::Exchange, b);
  if (injected != 0 ||
      ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) {
    return ErrnoResult(Failed(injected));
  }
  return ErrnoResult();
}

ErrnoResult LinkAsStaging(const std::filesystem::path& file, const std::filesystem::path& folder,
                          std::filesystem::path& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::filesystem::path link = StagingName(folder);
    const int injected = InjectedError(FileCall::Link, link);
    if (injected == 0 && ::link(file.c_str(), link.c_str()) == 0) {
      name = std::move(link);
      return ErrnoResult();
    }
    if (Failed(injected) != EEXIST) return ErrnoResult(errno);
  }
  return ErrnoResult(EEXIST);
}

ErrnoResult StagedFile::Create(const std::filesystem::path& folder, mode_t mode) {
  Discard();
  folder_ = folder;
  int injected = InjectedError(FileCall::OpenUnnamed, folder);
  if (injected == 0) file_ = OpenFile(folder, O_TMPFILE | O_WRONLY, mode);
  if (file_.IsOpen()) {
    // Locked before it can have a name, so no remover ever finds it unlocked.
    ::flock(file_.Get(), LOCK_EX);
    return ErrnoResult();
  }
  const int error = Failed(injected);
  // Only a file system or kernel without nameless files falls back to a named one.
  if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL) return ErrnoResult(error);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::filesystem::path name = StagingName(folder);
    injected = InjectedError(FileCall::OpenNamed, name);
    if (injected == 0) file_ = OpenFile(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (!file_.IsOpen()) {
      if (Failed(injected) == EEXIST) continue;
      return ErrnoResult(errno);
    }
    // A remover may have taken the file between its creation and the lock: then it is not ours.
    // Where the file system has no locks, no remover can take it either.
    struct stat held {};
    struct stat named {};
    const bool taken = ::flock(file_.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!taken && ::fstat(file_.Get(), &held) == 0 && ::lstat(name.c_str(), &named) == 0 &&
        SameFile(held, named)) {
      name_ = std::move(name);
      return ErrnoResult();
    }
    (void)file_.Close();  // not ours: nothing was written to it
  }
  return ErrnoResult(EEXIST);
}

ErrnoResult StagedFile::TakeOwnerAndMode(const struct stat& like) {
  mode_t mode = like.st_mode & 07777;
  int injected = InjectedError(FileCall::Fchown, {}, file_.Get());
  if (injected != 0 || ::fchown(file_.Get(), like.st_uid, like.st_gid) != 0) {
    mode &= ~S_ISUID;
    injected = InjectedError(FileCall::Fchown, {}, file_.Get());
    if (injected != 0 || ::fchown(file_.Get(), static_cast<uid_t>(-1), like.st_gid) != 0) {
      // The file keeps this process's group: that group may do no more than everyone may.
      mode &= ~(S_ISGID | (S_IRWXG & ~((mode & S_IRWXO) << 3)));
    }
  }
  injected = InjectedError(FileCall::Fchmod, {}, file_.Get());
  if (injected != 0 || ::fchmod(file_.Get(), mode) != 0) {
    // The file was made private; a disk without modes gives every file the mode it mounts with.
    if (const int error = Failed(injected); !DiskRefuses(error)) return ErrnoResult(error);
  }
  return ErrnoResult();
}

ErrnoResult StagedFile::Sync() {
  if (!file_.IsOpen()) return ErrnoResult(EBADF);
  if (const int error = SyncToDisk(FileCall::Fsync, file_.Get()); error != 0) {
    return ErrnoResult(error);
  }
  // A close reports what some file systems only find out then; a duplicate is closed, so that
  // the file stays open and locked.
  return FileHandle(::fcntl(file_.Get(), F_DUPFD_CLOEXEC, 0)).Close();
}

ErrnoResult StagedFile::Name() {
  if (!file_.IsOpen()) return ErrnoResult(EBADF);
  if (!name_.empty()) return ErrnoResult();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    if (const ErrnoResult named = NameAs(StagingName(folder_)); named.Code() != EEXIST) {
      return named;
    }
  }
  return ErrnoResult(EEXIST);
}

ErrnoResult StagedFile::NameAs(const std::filesystem::path& name) {
  if (!file_.IsOpen()) return ErrnoResult(EBADF);
  if (name_.empty()) {
    // A nameless file is linked through its descriptor; without /proc, by AT_EMPTY_PATH.
    const std::string self = "/proc/self/fd/" + std::to_string(file_.Get());
    const int injected = InjectedError(FileCall::NameUnnamed, name, file_.Get());
    if (injected == 0 &&
        (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
         (errno == ENOENT &&
          ::linkat(file_.Get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0))) {
      name_ = name;
      return ErrnoResult();
    }
    return ErrnoResult(Failed(injected));
  }
  // A named file takes the new name by a link, where the disk has links, then leaves its old one.
  int injected = InjectedError(FileCall::Link, name);
  if (injected == 0 && ::link(name_.c_str(), name.c_str()) == 0) {
    ::unlink(name_.c_str());
    name_ = name;
    return ErrnoResult();
  }
  if (const int error = Failed(injected); !DiskRefuses(error)) return ErrnoResult(error);
  injected = InjectedError(FileCall::RenameNoReplace, name);
  if (injected == 0 &&
      ::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
    name_ = name;
    return ErrnoResult();
  }
  if (const int error = Failed(injected); error != EINVAL && !DiskRefuses(error)) {
    return ErrnoResult(error);
  }
  // Without either, the name is claimed by a new empty file of its own and renamed over.
  injected = InjectedError(FileCall::OpenNamed, name);
  FileHandle claim;
  if (injected == 0) claim = OpenFile(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (!claim.IsOpen()) return ErrnoResult(Failed(injected));
  struct stat claimed {};
  const bool held = ::fstat(claim.Get(), &claimed) == 0;
  (void)claim.Close();  // empty: only its name is wanted
  const int error = held ? RenameFile(name_, name).Code() : errno;
  if (error != 0) {
    // The claim goes again, unless someone has put another file under the name meanwhile.
    struct stat named {};
    if (held && ::lstat(name.c_str(), &named) == 0 && SameFile(claimed, named)) {
      ::unlink(name.c_str());
    }
    return ErrnoResult(error);
  }
  name_ = name;
  return ErrnoResult();
}

void StagedFile::Discard() {
  if (!name_.empty()) ::unlink(name_.c_str());
  name_.clear();
  (void)file_.Close();  // the contents are being thrown away
}

}  // namespace bextu
