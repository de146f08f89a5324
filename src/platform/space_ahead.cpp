#include "platform/space_ahead.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>

#include <algorithm>

namespace bextu {
namespace {

constexpr int64_t kLargestStep = 8 << 20;

// True for a file system whose files live in memory: room asked ahead there is memory held.
bool InMemory(int fd) {
  struct statfs fs {};
  if (fstatfs(fd, &fs) != 0) return true;
  return fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC;
}

}  // namespace

void SpaceAhead::Reserve(int fd, int64_t offset, int64_t size) {
  const int64_t end = offset + size;
  if (off_ || end <= reserved_) return;
  if (!checked_) {
    checked_ = true;
    off_ = InMemory(fd);
    if (off_) return;
  }
  const int64_t from = std::max(offset, reserved_);
  const int64_t upTo = std::max(end, from + step_);
  if (fallocate(fd, FALLOC_FL_KEEP_SIZE, from, upTo - from) != 0) {
    off_ = true;
    return;
  }
  reserved_ = upTo;
  step_ = std::min(2 * step_, kLargestStep);
}

}  // namespace bextu
