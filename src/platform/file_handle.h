// A file descriptor that closes itself, and opening one.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <cerrno>
#include <filesystem>

#include "platform/errno_result.h"

namespace bextu {

// A file descriptor closed when it goes out of scope.
class FileHandle {
 public:
  explicit FileHandle(int fd = -1) : fd_(fd) {}
  // A caller that needs to know whether written data reached the file calls Close itself.
  ~FileHandle() { (void)Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileHandle& operator=(FileHandle&& other) noexcept;

  // True while a descriptor is held.
  bool IsOpen() const { return fd_ >= 0; }
  // The descriptor, -1 when none is held.
  int Get() const { return fd_; }
  // Closes the descriptor; 0, or the error the system reported for data not written.
  ErrnoResult Close();

 private:
  int fd_;
};

// Opens `path` with open(2) `flags` (O_CLOEXEC added) and `mode`; the handle is closed on failure,
// with errno set.
FileHandle OpenFile(const std::filesystem::path& path, int flags, mode_t mode = 0666);

// Error of a file that is not a regular file and not a folder (a FIFO, a device, a socket).
constexpr int kNotARegularFile = EINVAL;

// Opens the regular file at `path` with open(2) `flags` (O_CLOEXEC added) without waiting, as the
// opening of a FIFO would for its other end; the handle is closed on failure, with errno set
// (EISDIR for a folder, kNotARegularFile for anything else that is not a regular file).
FileHandle OpenRegularFile(const std::filesystem::path& path, int flags);

// A listing of the folder open at `dir`, read through a close-on-exec copy of its descriptor that
// closedir closes; nullptr, with nothing left open, when the folder cannot be listed.
DIR* ListFolder(int dir);

}  // namespace bextu
