/*
 * Gives each record one stretch of a shared file, which only grows until Close. Write picks the
 * place and returns it in an OverflowRef, and both reads check such a ref against the bounds
 * before touching the disk. Open must come first, since it sizes the table that Write indexes by
 * record.
 */
#include "paging/overflow_file.h"

#include <cerrno>

#include "paging/page_file.h"
#include "platform/file_faults.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "state/page_table.h"

namespace bextu {

ErrnoResult OverflowFile::Open(std::u16string_view folder, bool ownFolder, std::u16string& failed) {
  int fd = -1;
  if (const ErrnoResult made = CreatePageFile(folder, ownFolder, failed, fd); made.Failed()) {
    return made;
  }
  handle_ = FileHandle(fd);
  // A kept path_ is what later tells Close that there is still a name to remove.
  if (InjectedError(FileCall::UnlinkOpen, ToFsPath(failed), fd) != 0 || HidesRemovedOpenFiles(fd)) {
    path_ = failed;
  } else {
    if (const ErrnoResult removed = RemovePageFileName(failed, fd); removed.Failed()) {
      return removed;
    }
  }
  end_ = 0;
  space_.assign(kMaxPages, Space{});
  return ErrnoResult();
}

ErrnoResult OverflowFile::Write(int16_t r, std::string_view bytes, int64_t units,
                                OverflowRef& ref) {
  Space& space = space_[static_cast<size_t>(r)];
  const auto size = static_cast<int64_t>(bytes.size());
  if (size > space.room) {
    // With end_ at 100, a record holding 0..100 grows to 150 in place; had another followed up to
    // 250, it would move to 250 and its old room would stay unused.
    if (space.offset + space.room != end_) space.offset = end_;
    space.room = size;
    end_ = space.offset + size;
  }
  // A rewrite in the same room overwrites what an earlier ref of this record points at.
  ref = {space.offset, size, units};
  return WriteAllAt(handle_.Get(), bytes, space.offset);
}

ErrnoResult OverflowFile::Read(const OverflowRef& ref, std::string& bytes) const {
  if (ref.bytes < 0) return ErrnoResult(EIO);
  return ReadPiece(ref, 0, static_cast<size_t>(ref.bytes), bytes);
}

bool OverflowFile::Holds(const OverflowRef& ref, int64_t from, size_t size) const {
  const auto n = static_cast<int64_t>(size);
  // Subtracting from end_ and ref.bytes, once the signs are known, avoids the overflow that adding
  // large offsets could cause.
  return handle_.IsOpen() && ref.offset >= 0 && ref.bytes >= 0 && ref.units >= 0 &&
         ref.bytes <= end_ - ref.offset && from >= 0 && n >= 0 && n <= ref.bytes - from;
}

ErrnoResult OverflowFile::ReadPiece(const OverflowRef& ref, int64_t from, size_t size,
                                    std::string& bytes) const {
  // Checked before the buffer is sized, so a damaged length allocates nothing.
  if (!Holds(ref, from, size)) return ErrnoResult(EIO);
  bytes.assign(size, '\0');
  return ReadAllAt(handle_.Get(), bytes.data(), size, ref.offset + from);
}

ErrnoResult OverflowFile::ReadPiece(const OverflowRef& ref, int64_t from, size_t size,
                                    char* out) const {
  if (!Holds(ref, from, size)) return ErrnoResult(EIO);
  return ReadAllAt(handle_.Get(), out, size, ref.offset + from);
}

void OverflowFile::Close() {
  if (handle_.IsOpen() && !path_.empty())
    static_cast<void>(RemovePageFileName(path_, handle_.Get()));
  path_.clear();
  static_cast<void>(handle_.Close());
  space_.clear();
  end_ = 0;
}

}  // namespace bextu
