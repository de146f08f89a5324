#include "paging/page_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <bitset>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <utility>

#include "platform/file_faults.h"
#include "platform/file_handle.h"
#include "platform/file_identity.h"
#include "platform/file_io.h"
#include "platform/staged_file.h"
#include "platform/text.h"

namespace bextu {
namespace {

constexpr int kNames = 100;
constexpr std::string_view kNamePrefix = "bexTU.$";  // then two digits

// Name number i of a page file: "bexTU.$00" .. "bexTU.$99".
std::string PageFileName(int i) {
  std::string name(kNamePrefix);
  name += static_cast<char>('0' + i / 10);
  name += static_cast<char>('0' + i % 10);
  return name;
}

// The page-file names present in the folder open at `dir`, by their number; every name when the
// folder cannot be listed. A listing is one look at the folder where trying each name is 100.
std::bitset<kNames> PresentNames(int dir) {
  std::bitset<kNames> present;
  DIR* entries = ListFolder(dir);
  if (!entries) return present.set();
  while (const dirent* entry = readdir(entries)) {
    const std::string_view name(entry->d_name);
    if (name.size() != kNamePrefix.size() + 2 || !name.starts_with(kNamePrefix)) continue;
    const char tens = name[kNamePrefix.size()];
    const char ones = name[kNamePrefix.size() + 1];
    if (tens >= '0' && tens <= '9' && ones >= '0' && ones <= '9') {
      present.set(static_cast<size_t>((tens - '0') * 10 + (ones - '0')));
    }
  }
  closedir(entries);
  return present;
}

// `folder` without its closing separators, so that opening it does not follow a link at its end.
std::filesystem::path FolderPath(std::u16string_view folder) {
  while (folder.size() > 1 && folder.back() == u'/') folder.remove_suffix(1);
  return ToFsPath(folder);
}

// Makes `folder` and its missing parents with mode 0700; 0 or the error.
[[nodiscard]] int MakeFolders(const std::filesystem::path& folder) {
  if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return 0;
  if (errno != ENOENT) return errno;
  const std::filesystem::path parent = folder.parent_path();
  if (parent.empty() || parent == folder) return ENOENT;
  const int error = MakeFolders(parent);
  if (error != 0) return error;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

// Opens the folder of the page files into `dir`; an own folder is made when missing and must be
// the user's and no link. 0 or the error.
[[nodiscard]] int OpenFolder(const std::filesystem::path& folder, bool own, FileHandle& dir) {
  if (own) {
    const int error = MakeFolders(folder);
    if (error != 0) return error;
  }
  dir = OpenFile(folder, O_RDONLY | O_DIRECTORY | (own ? O_NOFOLLOW : 0));
  if (!dir.IsOpen()) {
    const int error = errno;
    struct stat st {};
    // The system tells a link to a folder by ENOTDIR; say it is a link.
    return own && lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode) ? ELOOP : error;
  }
  if (!own) return 0;
  struct stat st {};
  if (fstat(dir.Get(), &st) != 0) return errno;
  if (st.st_uid != geteuid()) return EPERM;
  if ((st.st_mode & 077) == 0) return 0;
  const int injected = InjectedError(FileCall::Fchmod, folder, dir.Get());
  if (injected == 0 && fchmod(dir.Get(), 0700) == 0) return 0;
  // A disk that keeps no modes (FAT) refuses the change: its folders have the mode it mounts with.
  const int error = injected != 0 ? injected : errno;
  return DiskRefuses(error) ? 0 : error;
}

// True when `error` refused the own folder `folder` that is there: a link, not a folder, or
// another user's (one that the user may not even enter).
bool Refused(std::u16string_view folder, int error) {
  struct stat st {};
  return (error == ELOOP || error == ENOTDIR || error == EPERM || error == EACCES) &&
         lstat(FolderPath(folder).c_str(), &st) == 0;
}

// Makes a fresh folder of mode 0700 beside `folder`, named after it with a random end; 0 with
// `made` its name ending in the folder separator, or the error.
[[nodiscard]] int MakeFreshFolder(std::u16string_view folder, std::u16string& made) {
  std::string name = FolderPath(folder).native() + "-XXXXXX";
  if (mkdtemp(name.data()) == nullptr) return errno;
  made = FromFsBytes(name) + u'/';
  return 0;
}

// Removes the user's page files in the folder open at `dir` that no running bexTU holds. One made
// a moment ago and not locked yet may go too: its maker sees that and takes another name.
void RemoveLeftPageFiles(int dir, const std::bitset<kNames>& present) {
  const uid_t user = geteuid();
  for (int i = 0; i < kNames; ++i) {
    if (!present[static_cast<size_t>(i)]) continue;
    const std::string name = PageFileName(i);
    FileHandle file(
        openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen()) continue;
    struct stat st {};
    if (fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != user) continue;
    if (flock(file.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    // Another sweep may have removed it before this one got the lock, and the name may name a
    // new file by now: it goes only while it names the file locked here.
    if (NameHolds(dir, name, file.Get())) unlinkat(dir, name.c_str(), 0);
  }
}

}  // namespace

bool NameHolds(int dir, const std::string& name, int fd) {
  struct stat open {};
  struct stat named {};
  return fstat(fd, &open) == 0 && fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         SameFile(open, named);
}

std::u16string OwnPageFolderName() {
  return u"bexTU-" + DecimalText(static_cast<int64_t>(geteuid()));
}

ErrnoResult OpenPageFolder(std::u16string_view folder, bool ownFolder, FileHandle& dir) {
  return ErrnoResult(OpenFolder(FolderPath(folder), ownFolder, dir));
}

ErrnoResult CreateLockedFile(int dir, int names, const std::function<std::string(int)>& nameOf,
                             int flags, int& fd, std::string& name) {
  fd = -1;
  for (int i = 0; i < names; ++i) {
    name = nameOf(i);
    const int made =
        openat(dir, name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made < 0) {
      if (errno == EEXIST) continue;
      return ErrnoResult(errno);
    }
    // Another run's sweep may have locked the new file first and removed it: the next name is
    // tried. Where the file system has no locks no sweep can lock it either.
    const bool lost = flock(made, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!lost && NameHolds(dir, name, made)) {
      fd = made;
      return ErrnoResult();
    }
    close(made);
  }
  name.clear();
  return ErrnoResult(EEXIST);
}

ErrnoResult CreatePageFile(std::u16string_view folder, bool ownFolder, std::u16string& path,
                           int& fd) {
  fd = -1;
  path.assign(folder);
  FileHandle dir;
  const int error = OpenFolder(FolderPath(folder), ownFolder, dir);
  if (error != 0) return ErrnoResult(error);
  RemoveLeftPageFiles(dir.Get(), PresentNames(dir.Get()));
  std::string name;
  const ErrnoResult created = CreateLockedFile(dir.Get(), kNames, PageFileName, O_RDWR, fd, name);
  path += AsciiToU16(name);
  return created;
}

ErrnoResult RemovePageFileName(std::u16string_view path, int fd) {
  const std::filesystem::path file = ToFsPath(path);
  struct stat open {};
  struct stat named {};
  if (fstat(fd, &open) != 0) return ErrnoResult(errno);
  if (lstat(file.c_str(), &named) != 0) return ErrnoResult(errno == ENOENT ? 0 : errno);
  if (!SameFile(open, named)) return ErrnoResult();
  return ErrnoResult(unlink(file.c_str()) == 0 || errno == ENOENT ? 0 : errno);
}

bool HidesRemovedOpenFiles(int fd) {
  struct statfs fs {};
  return fstatfs(fd, &fs) == 0 && fs.f_type == FUSE_SUPER_MAGIC;
}

ErrnoResult PageFile::Open(std::u16string_view folder, bool ownFolder, bool freshWhenRefused,
                           std::u16string& failed) {
  int fd = -1;
  int error = CreatePageFile(folder, ownFolder, failed, fd).Code();
  std::u16string in(folder);
  bool made = false;
  if (error != 0 && ownFolder && freshWhenRefused && Refused(folder, error)) {
    error = MakeFreshFolder(folder, in);
    if (error != 0) {
      failed = FromFsPath(FolderPath(folder).parent_path()) + u'/';
      return ErrnoResult(error);
    }
    made = true;
    error = CreatePageFile(in, true, failed, fd).Code();
    if (error != 0) rmdir(FolderPath(in).c_str());
  }
  if (error != 0) return ErrnoResult(error);
  handle_ = FileHandle(fd);
  path_ = failed;
  folder_ = std::move(in);
  madeFolder_ = made;
  return ErrnoResult();
}

ErrnoResult PageFile::Read(char* data, size_t size, int64_t offset) const {
  return ReadAllAt(handle_.Get(), data, size, offset);
}

ErrnoResult PageFile::Write(std::string_view bytes, int64_t offset) const {
  return WriteAllAt(handle_.Get(), bytes, offset);
}

void PageFile::Close() {
  if (handle_.IsOpen() && !path_.empty())
    static_cast<void>(RemovePageFileName(path_, handle_.Get()));
  static_cast<void>(handle_.Close());
  // Only an empty folder goes: whatever else is in it stays.
  if (madeFolder_) rmdir(FolderPath(folder_).c_str());
  path_.clear();
  folder_.clear();
  madeFolder_ = false;
}

}  // namespace bextu
