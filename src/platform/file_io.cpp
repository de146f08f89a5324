#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <optional>
#include <string>
#include <utility>

#include "platform/file_faults.h"
#include "platform/file_identity.h"
#include "platform/followed_link.h"

namespace bextu {
namespace {

// The error of a write that stopped early: errno, or ENOSPC when the call made no progress.
int WriteError(ssize_t done) {
  if (done < 0 && errno != 0) return errno;
  return ENOSPC;
}

// Whether an entry of `folder` has exactly the name `name` (not just one that a disk that ignores
// case would find under it); nullopt, with errno set, when the folder cannot be listed.
std::optional<bool> NamedExactly(const std::filesystem::path& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    if (name == entry->d_name) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// 0 when `a` and `b` are two entries; EEXIST when they are one entry of one folder (not just two
// names of one file): the same name in the same folder, or, on a disk that ignores case (FAT), two
// spellings of one name; the listing's error when a folder that would tell cannot be listed.
[[nodiscard]] int DistinctEntries(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat x {};
  struct stat y {};
  if (::stat(FolderOf(a).c_str(), &x) != 0 || ::stat(FolderOf(b).c_str(), &y) != 0 ||
      !SameFile(x, y)) {
    return 0;
  }
  const std::string one = a.filename();
  const std::string other = b.filename();
  if (one == other) return EEXIST;
  if (::strcasecmp(one.c_str(), other.c_str()) != 0) return 0;
  if (::lstat(a.c_str(), &x) != 0 || ::lstat(b.c_str(), &y) != 0) return 0;
  // Both spellings lead to a file: they are one entry unless the folder lists each as it is.
  for (const auto& [path, name] : {std::pair(a, one), std::pair(b, other)}) {
    const std::optional<bool> named = NamedExactly(FolderOf(path), name);
    if (!named) return errno;
    if (!*named) return EEXIST;
  }
  return 0;
}

// Errors of a hard link that a copy gets round: another file system, or one without links.
bool LinkRefused(int error) {
  return error == EXDEV || error == EMLINK || DiskRefuses(error);
}

// Errors of an exchange that the file system or kernel cannot make; the two renames made instead
// meet any refusal for want of permission themselves.
bool ExchangeUnsupported(int error) {
  return error == EINVAL || DiskRefuses(error);
}

// The old contents of a file put under its backup name, ready to be taken back when the file
// cannot be replaced. An older backup is kept under a staging name until then.
class PlacedBackup {
 public:
  PlacedBackup() = default;
  PlacedBackup(const PlacedBackup&) = delete;
  PlacedBackup& operator=(const PlacedBackup&) = delete;

  // Puts the contents of `file` (as `old` describes it) under `backup`; 0 or the error, with
  // nothing changed.
  [[nodiscard]] int Place(const std::filesystem::path& file, const struct stat& old,
                          const std::filesystem::path& backup);
  // Gives the backup name back what it held before Place.
  void Undo();
  // Lets the older backup go, once the file has been replaced.
  void Finish();

 private:
  // A staging name of the old contents in the backup's folder: a hard link, else a copy.
  [[nodiscard]] int Stage(const std::filesystem::path& file, const struct stat& old,
                          const std::filesystem::path& folder);
  // Swaps the staged contents in for the older backup, which keeps a staging name.
  [[nodiscard]] int SwapIn(const std::filesystem::path& folder);

  std::filesystem::path backup_;
  std::filesystem::path staging_;  // the staged old contents, until they take the backup name
  std::filesystem::path aside_;    // the older backup while the new one has its name
  bool placed_ = false;
  FileHandle file_;   // the old contents, held against removal while they have a staging name
  FileHandle older_;  // the older backup, held likewise
  StagedFile copy_;
};

int PlacedBackup::Place(const std::filesystem::path& file, const struct stat& old,
                        const std::filesystem::path& backup) {
  backup_ = backup;
  const std::filesystem::path folder = FolderOf(backup);
  struct stat st {};
  const bool olderExists = ::lstat(backup.c_str(), &st) == 0;
  if (!olderExists && errno != ENOENT) return errno;
  if (olderExists && S_ISDIR(st.st_mode)) return EISDIR;
  RemoveStaleStagingFiles(folder);
  int error = Stage(file, old, folder);
  if (error == 0) {
    error = olderExists ? SwapIn(folder) : RenameFile(staging_, backup).Code();
  }
  if (!staging_.empty() && error != 0) ::unlink(staging_.c_str());
  if (error == 0 && !olderExists) staging_.clear();
  placed_ = error == 0;
  return error;
}

int PlacedBackup::Stage(const std::filesystem::path& file, const struct stat& old,
                        const std::filesystem::path& folder) {
  file_ = OpenRegularFile(file, O_RDONLY);
  if (!file_.IsOpen()) return errno;
  HoldAgainstRemoval(file_.Get());
  int error = LinkAsStaging(file, folder, staging_).Code();
  if (!LinkRefused(error)) return error;
  error = copy_.Create(folder, 0600).Code();
  if (error == 0) error = copy_.TakeOwnerAndMode(old).Code();
  char buffer[65536];
  while (error == 0) {
    const ssize_t n = ReadSome(file_.Get(), buffer, sizeof buffer);
    if (n < 0) return errno;
    if (n == 0) break;
    error = WriteAll(copy_.Get(), std::string_view(buffer, static_cast<size_t>(n))).Code();
  }
  if (error == 0) error = copy_.Sync().Code();
  if (error == 0) error = copy_.Name().Code();
  if (error != 0) return error;
  staging_ = copy_.name();
  copy_.Renamed();
  return 0;
}

int PlacedBackup::SwapIn(const std::filesystem::path& folder) {
  older_ = OpenFile(backup_, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (older_.IsOpen()) HoldAgainstRemoval(older_.Get());
  int error = ExchangeFiles(staging_, backup_).Code();
  if (error == 0) {
    aside_ = std::move(staging_);
    staging_.clear();
    return 0;
  }
  if (!ExchangeUnsupported(error)) return error;
  // Without an exchange the older backup steps aside first and comes back if the swap fails.
  std::filesystem::path aside = StagingName(folder);
  error = RenameFile(backup_, aside).Code();
  if (error != 0) return error;
  error = RenameFile(staging_, backup_).Code();
  if (error != 0) {
    ::rename(aside.c_str(), backup_.c_str());
    return error;
  }
  staging_.clear();
  aside_ = std::move(aside);
  return 0;
}

void PlacedBackup::Undo() {
  if (!placed_) return;
  placed_ = false;
  if (aside_.empty()) {
    ::unlink(backup_.c_str());
  } else if (::rename(aside_.c_str(), backup_.c_str()) == 0) {
    // Two names of one file: the rename leaves both, and the staging name goes.
    ::unlink(aside_.c_str());
  }
  aside_.clear();
}

void PlacedBackup::Finish() {
  if (!aside_.empty()) ::unlink(aside_.c_str());
  aside_.clear();
  placed_ = false;
}

}  // namespace

ErrnoResult WriteAll(int fd, std::string_view bytes, off_t& written) {
  while (!bytes.empty()) {
    errno = 0;
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return ErrnoResult(WriteError(n));
    written += n;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return ErrnoResult();
}

ErrnoResult WriteAll(int fd, std::string_view bytes) {
  off_t written = 0;
  return WriteAll(fd, bytes, written);
}

ErrnoResult WriteAllAt(int fd, std::string_view bytes, int64_t offset) {
  while (!bytes.empty()) {
    errno = 0;
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return ErrnoResult(WriteError(n));
    bytes.remove_prefix(static_cast<size_t>(n));
    offset += n;
  }
  return ErrnoResult();
}

ErrnoResult WriteAllAt(int fd, std::span<const iovec> pieces, int64_t offset) {
  // One call takes at most IOV_MAX pieces; a short write resumes inside the piece it stopped in.
  std::array<iovec, std::min(IOV_MAX, 256)> window;
  size_t next = 0;  // the first piece not wholly written
  size_t done = 0;  // bytes of that piece written
  for (;;) {
    while (next < pieces.size() && pieces[next].iov_len == done) {
      ++next;
      done = 0;
    }
    if (next == pieces.size()) return ErrnoResult();
    size_t count = 0;
    for (size_t k = next; k < pieces.size() && count < window.size(); ++k) {
      window[count] = pieces[k];
      if (k == next) {
        window[count].iov_base = static_cast<char*>(window[count].iov_base) + done;
        window[count].iov_len -= done;
      }
      ++count;
    }
    errno = 0;
    const ssize_t n = ::pwritev(fd, window.data(), static_cast<int>(count), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return ErrnoResult(WriteError(n));
    offset += n;
    for (auto left = static_cast<size_t>(n); left > 0;) {
      const size_t step = std::min(left, pieces[next].iov_len - done);
      left -= step;
      done += step;
      if (done == pieces[next].iov_len) {
        ++next;
        done = 0;
      }
    }
  }
}

ErrnoResult ReadAllAt(int fd, char* data, size_t size, int64_t offset) {
  while (size > 0) {
    errno = 0;
    const ssize_t n = ::pread(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return ErrnoResult(EIO);
    if (n < 0) return ErrnoResult(errno != 0 ? errno : EIO);
    data += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return ErrnoResult();
}

ssize_t ReadSome(int fd, char* data, size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

ErrnoResult ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  FileHandle file = OpenRegularFile(path, O_RDONLY);
  if (!file.IsOpen()) return ErrnoResult(errno);
  char buffer[65536];
  for (;;) {
    const ssize_t n = ReadSome(file.Get(), buffer, sizeof buffer);
    if (n < 0) return ErrnoResult(errno);
    if (n == 0) return ErrnoResult();
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

bool FolderIsWritable(const std::filesystem::path& folder) {
  return ::access(folder.c_str(), W_OK) == 0;
}

FileReplacement::~FileReplacement() {
  Discard();
}

ErrnoResult FileReplacement::Begin(const std::filesystem::path& target) {
  target_ = target;
  if (const ErrnoResult followed = FollowLinks(target, file_); followed.Failed()) {
    error_ = followed.Code();
    return followed;
  }
  if (::stat(file_.c_str(), &old_) == 0) {
    if (S_ISDIR(old_.st_mode)) return ErrnoResult(error_ = EISDIR);
    if (!S_ISREG(old_.st_mode)) return ErrnoResult(error_ = kNotARegularFile);
    // A file its owner made read-only is not replaced behind its back, not even by root, whom
    // access() lets write anything.
    if ((old_.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return ErrnoResult(error_ = EACCES);
    if (::access(file_.c_str(), W_OK) != 0) return ErrnoResult(error_ = errno);
    exists_ = true;
  } else if (errno != ENOENT) {
    return ErrnoResult(error_ = errno);
  }
  const std::filesystem::path folder = FolderOf(file_);
  if (exists_) {
    // Refused before anything is made there: a folder that cannot be written, and a sticky one
    // that lets only the file's owner replace it (a hard link of the file made there for its
    // backup could not even be removed again).
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return ErrnoResult(error_ = errno);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return ErrnoResult(error_ = errno);
    const uid_t me = ::geteuid();
    if ((dir.st_mode & S_ISVTX) != 0 && old_.st_uid != me && dir.st_uid != me && me != 0) {
      return ErrnoResult(error_ = EPERM);
    }
    replaceable_ = true;
  }
  RemoveStaleStagingFiles(folder);
  // Private until it has the file's owner and group; a new file gets the usual mode.
  error_ = out_.Create(folder, exists_ ? 0600 : 0666).Code();
  if (error_ == 0 && exists_) error_ = out_.TakeOwnerAndMode(old_).Code();
  return ErrnoResult(error_);
}

ErrnoResult FileReplacement::Write(std::string_view bytes) {
  if (error_ == 0 && out_.Get() < 0) error_ = EBADF;
  if (error_ == 0) error_ = WriteAll(out_.Get(), bytes).Code();
  return ErrnoResult(error_);
}

ErrnoResult FileReplacement::Commit(const std::filesystem::path& backup) {
  if (error_ == 0 && out_.Get() < 0) error_ = EBADF;
  if (error_ == 0) error_ = out_.Sync().Code();
  if (error_ == 0) error_ = out_.Name().Code();
  const bool withBackup = exists_ && !backup.empty();
  if (error_ == 0 && withBackup) error_ = DistinctEntries(backup, file_);
  if (error_ == 0 && withBackup) error_ = DistinctEntries(backup, target_);
  PlacedBackup placed;
  if (error_ == 0 && withBackup) error_ = placed.Place(file_, old_, backup);
  if (error_ == 0) error_ = RenameFile(out_.name(), file_).Code();
  if (error_ != 0) {
    placed.Undo();
    Discard();
    return ErrnoResult(error_);
  }
  out_.Renamed();
  placed.Finish();
  out_.Discard();
  SyncFolderOf(file_);
  if (withBackup) SyncFolderOf(backup);
  return ErrnoResult();
}

void FileReplacement::Discard() {
  out_.Discard();
}

ErrnoResult ReplaceFile(const std::filesystem::path& target, std::string_view bytes) {
  FileReplacement replacement;
  int error = replacement.Begin(target).Code();
  if (error == 0) error = replacement.Write(bytes).Code();
  if (error == 0) error = replacement.Commit().Code();
  return ErrnoResult(error);
}

FileAppend::~FileAppend() {
  CutBack();
}

ErrnoResult FileAppend::Begin(const std::filesystem::path& path) {
  std::filesystem::path file;
  error_ = FollowLinks(path, file).Code();
  if (error_ != 0) return ErrnoResult(error_);
  // The name's links are followed above, by the rule; one swapped in since is not.
  file_ = OpenRegularFile(file, O_WRONLY | O_APPEND | O_NOFOLLOW);
  if (!file_.IsOpen()) return ErrnoResult(error_ = errno);
  struct stat st {};
  if (::fstat(file_.Get(), &st) != 0) return ErrnoResult(error_ = errno);
  // As for a replacement: a file whose bits let no one write is not written, not even by root.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return ErrnoResult(error_ = EACCES);
  size_ = st.st_size;
  return ErrnoResult();
}

ErrnoResult FileAppend::Write(std::string_view bytes) {
  if (error_ == 0 && !file_.IsOpen()) error_ = EBADF;
  if (error_ == 0) error_ = WriteAll(file_.Get(), bytes, written_).Code();
  return ErrnoResult(error_);
}

ErrnoResult FileAppend::Commit() {
  if (error_ == 0 && !file_.IsOpen()) error_ = EBADF;
  if (error_ == 0) error_ = SyncToDisk(FileCall::Fsync, file_.Get());
  if (error_ != 0) {
    CutBack();
    return ErrnoResult(error_);
  }
  return file_.Close();
}

void FileAppend::CutBack() {
  if (!file_.IsOpen()) return;
  // Another program may have appended to the file since (a net client writing to the same log):
  // the cut would take its lines too, so the file is cut only while it ends with this append.
  struct stat st {};
  if (::fstat(file_.Get(), &st) == 0 && st.st_size == size_ + written_ &&
      ::ftruncate(file_.Get(), size_) == 0) {
    (void)SyncToDisk(FileCall::Fsync, file_.Get());  // the append has failed already
  }
  (void)file_.Close();  // what it held is what it held before
}

void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace bextu
