// Asks the file system for a growing file's room ahead of its writes, so that the blocks are
// allocated in a few large steps instead of one delayed allocation per page written (on ext4 the
// bookkeeping of those was most of the kernel's share of writing the page file).
#pragma once

#include <cstdint>

namespace bextu {

class SpaceAhead {
 public:
  // Makes sure that the room of the file at `fd` for `size` bytes at `offset` is allocated, asking
  // for it in steps that double from 1 MiB up to 8 MiB; the file's size does not change. On a file
  // system that keeps files in memory (tmpfs, ramfs) nothing is asked, and after the first refusal
  // nothing more: the writes then allocate as they would have.
  void Reserve(int fd, int64_t offset, int64_t size);

 private:
  int64_t reserved_ = 0;  // the room asked for ends here
  int64_t step_ = 1 << 20;
  bool checked_ = false;  // the file system has been looked at
  bool off_ = false;      // nothing more is asked
};

}  // namespace bextu
