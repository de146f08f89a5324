#include "platform/file_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace bextu {
namespace {

// The error for a file of the type in `mode` that is not a regular file; 0 for a regular file.
int NotRegular(mode_t mode) {
  if (S_ISREG(mode)) return 0;
  return S_ISDIR(mode) ? EISDIR : kNotARegularFile;
}

}  // namespace

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    (void)Close();  // as in the destructor: a caller that needs the result closes first
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

ErrnoResult FileHandle::Close() {
  if (fd_ < 0) return ErrnoResult();
  const int r = ::close(fd_);
  fd_ = -1;
  return ErrnoResult(r == 0 || errno == EINTR ? 0 : errno);
}

FileHandle OpenFile(const std::filesystem::path& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return FileHandle(fd);
}

FileHandle OpenRegularFile(const std::filesystem::path& path, int flags) {
  // Looked at first, so that nothing but a regular file is opened: O_NONBLOCK keeps an open from
  // waiting, not a device's driver from acting on it (a serial line's modem lines, a tape's
  // rewind) nor a FIFO's reader from being woken, and a FIFO without one would fail with ENXIO.
  // Looked at again once open, as the name may have changed in between.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return FileHandle();
  if (const int error = NotRegular(st.st_mode); error != 0) {
    errno = error;
    return FileHandle();
  }
  FileHandle file = OpenFile(path, flags | O_NONBLOCK | O_NOCTTY);
  if (!file.IsOpen()) return file;
  int error = ::fstat(file.Get(), &st) == 0 ? NotRegular(st.st_mode) : errno;
  if (error == 0 && ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK) != 0) {
    error = errno;
  }
  if (error == 0) return file;
  (void)file.Close();  // nothing was written through it
  errno = error;
  return FileHandle();
}

DIR* ListFolder(int dir) {
  const int listed = fcntl(dir, F_DUPFD_CLOEXEC, 0);
  if (listed < 0) return nullptr;
  DIR* entries = fdopendir(listed);
  if (entries == nullptr) close(listed);
  return entries;
}

}  // namespace bextu
