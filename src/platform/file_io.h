// File I/O on POSIX descriptors: whole transfers that retry interrupted calls, and replacing a
// file so that its name always holds either the old or the new complete contents.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace bextu {

// A file descriptor closed when it goes out of scope.
class FileHandle {
 public:
  explicit FileHandle(int fd = -1) : fd_(fd) {}
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // True while a descriptor is held.
  bool IsOpen() const { return fd_ >= 0; }
  // The descriptor, -1 when none is held.
  int Get() const { return fd_; }
  // Closes the descriptor; 0, or the error the system reported for data not written.
  int Close();

 private:
  int fd_;
};

// Opens `path` with open(2) `flags` (O_CLOEXEC added) and `mode`; the handle is closed on failure,
// with errno set.
FileHandle OpenFile(const std::filesystem::path& path, int flags, mode_t mode = 0666);

// Writes all of `bytes` at the descriptor's offset; 0 or the error (ENOSPC when no progress).
int WriteAll(int fd, std::string_view bytes);

// Writes all of `bytes` at `offset`; 0 or the error (ENOSPC when no progress).
int WriteAllAt(int fd, std::string_view bytes, int64_t offset);

// Reads exactly `size` bytes at `offset`; 0 or the error (EIO at an early end of the file).
int ReadAllAt(int fd, char* data, size_t size, int64_t offset);

// Reads up to `size` bytes at the descriptor's offset; the count (0 at the end) or -1 with errno.
ssize_t ReadSome(int fd, char* data, size_t size);

// Reads the whole file at `path` into `bytes`; 0 or the error.
int ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

// True when the calling process may create files in `folder`.
bool FolderIsWritable(const std::filesystem::path& folder);

// Replaces the file at `target` with `bytes`: written to a temporary file in the same folder,
// flushed to the disk, then renamed over the target. 0 or the error; on failure the target is as
// it was and the temporary file is gone.
int ReplaceFile(const std::filesystem::path& target, std::string_view bytes);

// Makes a write beyond the process's file-size limit fail with EFBIG, so that the program reports
// it, instead of the system ending the process without a word (SIGXFSZ).
void IgnoreFileSizeSignal();

}  // namespace bextu
