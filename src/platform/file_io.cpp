#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

namespace bextu {
namespace {

// The error of a write that stopped early: errno, or ENOSPC when the call made no progress.
int WriteError(ssize_t done) {
  if (done < 0 && errno != 0) return errno;
  return ENOSPC;
}

// A name beside `path` for a file made on the way: `path` + ".tmp", then ".tmp1" and on.
std::filesystem::path TemporaryName(const std::filesystem::path& path, int attempt) {
  std::filesystem::path name = path;
  name += attempt == 0 ? std::string(".tmp") : ".tmp" + std::to_string(attempt);
  return name;
}

constexpr int kTemporaryAttempts = 100;

// Makes the folder's entries (renames, new names) durable; best effort, as not every file
// system can sync a folder.
void SyncFolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  FileHandle dir = OpenFile(folder, O_RDONLY | O_DIRECTORY);
  if (dir.IsOpen()) ::fsync(dir.Get());
}

// Copies the whole file `from` to `to` through a replacement of `to`; 0 or the error.
int CopyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  FileHandle in = OpenFile(from, O_RDONLY);
  if (!in.IsOpen()) return errno;
  FileReplacement copy;
  int error = copy.Begin(to);
  char buffer[65536];
  while (error == 0) {
    const ssize_t n = ReadSome(in.Get(), buffer, sizeof buffer);
    if (n < 0) return errno;
    if (n == 0) break;
    error = copy.Write(std::string_view(buffer, static_cast<size_t>(n)));
  }
  return error != 0 ? error : copy.Commit();
}

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    errno = 0;
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return WriteError(n);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

int WriteAllAt(int fd, std::string_view bytes, int64_t offset) {
  while (!bytes.empty()) {
    errno = 0;
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return WriteError(n);
    bytes.remove_prefix(static_cast<size_t>(n));
    offset += n;
  }
  return 0;
}

int ReadAllAt(int fd, char* data, size_t size, int64_t offset) {
  while (size > 0) {
    errno = 0;
    const ssize_t n = ::pread(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return EIO;
    if (n < 0) return errno != 0 ? errno : EIO;
    data += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return 0;
}

ssize_t ReadSome(int fd, char* data, size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

int ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  FileHandle file = OpenFile(path, O_RDONLY);
  if (!file.IsOpen()) return errno;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ReadSome(file.Get(), buffer, sizeof buffer);
    if (n < 0) return errno;
    if (n == 0) return 0;
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

bool FolderIsWritable(const std::filesystem::path& folder) {
  return ::access(folder.c_str(), W_OK) == 0;
}

FileReplacement::~FileReplacement() {
  Discard();
}

int FileReplacement::Begin(const std::filesystem::path& target) {
  file_ = target;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* resolved = ::realpath(target.c_str(), nullptr);
    if (resolved == nullptr) return error_ = errno;
    file_ = resolved;
    std::free(resolved);
  }
  mode_t mode = 0666;
  if (::stat(file_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return error_ = EISDIR;
    // A file its owner made read-only is not replaced behind its back, not even by root, whom
    // access() lets write anything.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return error_ = EACCES;
    if (::access(file_.c_str(), W_OK) != 0) return error_ = errno;
    exists_ = true;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return error_ = errno;
  }
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    std::filesystem::path temp = TemporaryName(file_, attempt);
    out_ = OpenFile(temp, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (out_.IsOpen()) {
      temp_ = std::move(temp);
      if (exists_ && ::fchmod(out_.Get(), mode) != 0) error_ = errno;
      return error_;
    }
    if (errno != EEXIST) return error_ = errno;
  }
  return error_ = EEXIST;
}

int FileReplacement::Write(std::string_view bytes) {
  if (error_ == 0 && !out_.IsOpen()) error_ = EBADF;
  if (error_ == 0) error_ = WriteAll(out_.Get(), bytes);
  return error_;
}

int FileReplacement::Commit(const std::filesystem::path& backup) {
  if (error_ == 0 && !out_.IsOpen()) error_ = EBADF;
  if (error_ == 0 && ::fsync(out_.Get()) != 0) error_ = errno;
  const int closeError = out_.Close();
  if (error_ == 0) error_ = closeError;
  if (error_ == 0 && exists_ && !backup.empty()) error_ = PlaceBackup(backup);
  if (error_ == 0 && ::rename(temp_.c_str(), file_.c_str()) != 0) error_ = errno;
  if (error_ != 0) {
    Discard();
    return error_;
  }
  temp_.clear();
  SyncFolderOf(file_);
  return 0;
}

int FileReplacement::PlaceBackup(const std::filesystem::path& backup) {
  struct stat st {};
  if (::stat(backup.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_) {
    return EEXIST;
  }
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    const std::filesystem::path link = TemporaryName(backup, attempt);
    if (::link(file_.c_str(), link.c_str()) == 0) {
      if (::rename(link.c_str(), backup.c_str()) == 0) return 0;
      const int error = errno;
      ::unlink(link.c_str());
      return error;
    }
    if (errno == EEXIST) continue;
    if (errno == EPERM || errno == EXDEV || errno == EMLINK || errno == ENOTSUP) {
      return CopyFile(file_, backup);
    }
    return errno;
  }
  return EEXIST;
}

void FileReplacement::Discard() {
  out_.Close();
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

int ReplaceFile(const std::filesystem::path& target, std::string_view bytes) {
  FileReplacement replacement;
  int error = replacement.Begin(target);
  if (error == 0) error = replacement.Write(bytes);
  if (error == 0) error = replacement.Commit();
  return error;
}

int AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
  bool created = false;
  FileHandle file = OpenFile(path, O_WRONLY | O_APPEND);
  if (!file.IsOpen() && errno == ENOENT) {
    file = OpenFile(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, 0666);
    created = file.IsOpen();
  }
  if (!file.IsOpen()) return errno;
  struct stat st {};
  if (::fstat(file.Get(), &st) != 0) return errno;
  int error = WriteAll(file.Get(), bytes);
  if (error == 0 && ::fsync(file.Get()) != 0) error = errno;
  if (error == 0) {
    if (created) SyncFolderOf(path);
    return file.Close();
  }
  if (created) {
    ::unlink(path.c_str());
  } else if (::ftruncate(file.Get(), st.st_size) == 0) {
    ::fsync(file.Get());
  }
  return error;
}

void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace bextu
