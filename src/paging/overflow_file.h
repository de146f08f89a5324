// Page texts too long for a record, kept in a second file without a name beside the page file (on
// a disk that cannot keep an open file without a name, under a page file's name while it is open):
// the page file holds nothing but records, and a long text takes only the room it needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paging/page_record.h"
#include "platform/errno_result.h"
#include "platform/file_handle.h"

namespace bextu {

class OverflowFile {
 public:
  // Makes the file as a page file in `folder` and removes its name at once: the file lives as
  // long as its descriptor, and nothing of it is left behind however the program ends. On a disk
  // that cannot keep an open file without a name it stays a locked page file until Close, and
  // one left by a run that died is removed as page files are. Success, or the error with
  // `failed` naming what failed.
  ErrnoResult Open(std::u16string_view folder, bool ownFolder, std::u16string& failed);

  // True while the file is open.
  bool IsOpen() const { return handle_.IsOpen(); }

  // Writes `bytes`, which a fetch gives back as `units` units, as the long text of record r + 1:
  // in the room the record had when it fits or is the last, else in new room at the end.
  // Success or the error; `ref` receives the place.
  ErrnoResult Write(int16_t r, std::string_view bytes, int64_t units, OverflowRef& ref);

  // Reads the long text at `ref` into `bytes`; success or the error (EIO for a place outside the
  // file).
  ErrnoResult Read(const OverflowRef& ref, std::string& bytes) const;

  // Reads `size` bytes of the long text at `ref`, from its byte `from` on, into `bytes`; success
  // or the error (EIO for a place outside the text or the file).
  ErrnoResult ReadPiece(const OverflowRef& ref, int64_t from, size_t size,
                        std::string& bytes) const;

  // The same into the `size` bytes at `out`.
  ErrnoResult ReadPiece(const OverflowRef& ref, int64_t from, size_t size, char* out) const;

  // The size of the room that the long texts take.
  int64_t End() const { return end_; }

  // The name the file keeps while it is open; empty when it has none.
  const std::u16string& Path() const { return path_; }

  // Closes the file, which goes with its descriptor; a name it kept is removed first, while the
  // file is still locked.
  void Close();

 private:
  // The room in the file that one record's long text may use.
  struct Space {
    int64_t offset = 0;
    int64_t room = 0;
  };

  // Whether `size` bytes from byte `from` of the long text at `ref` lie inside it and the file.
  bool Holds(const OverflowRef& ref, int64_t from, size_t size) const;

  FileHandle handle_;
  std::u16string path_;
  int64_t end_ = 0;
  std::vector<Space> space_;  // per record
};

}  // namespace bextu
