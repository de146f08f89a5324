/*
 * Keeps one process-wide fault function that is asked before a system call; while none is
 * installed the answer is 0.
 */
#include "platform/file_faults.h"

#include <utility>

namespace bextu {
namespace {

FileFault& Installed() {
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

}  // namespace bextu
