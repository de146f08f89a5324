/*
 * Keeps one process-wide hook that can supply an errno in place of a system call.
 */
#include "platform/file_faults.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace bextu {
namespace {

FileFault& Installed() {
  // Built on first use, so calls during static initialization find it ready.
  static FileFault fault;
  return fault;
}

}  // namespace

void SetFileFault(FileFault fault) {
  Installed() = std::move(fault);
}

int InjectedError(FileCall call, const std::filesystem::path& path, int fd) {
  const FileFault& fault = Installed();
  return fault ? fault(call, path, fd) : 0;
}

int SyncToDisk(FileCall call, int fd, const std::filesystem::path& path) {
  // An injected error skips fsync.
  if (const int injected = InjectedError(call, path, fd); injected != 0) return injected;
  return ::fsync(fd) == 0 ? 0 : errno;
}

}  // namespace bextu
