// The page file's place, name and life on the disk, and the open page file. Page files are
// bexTU.$00 .. bexTU.$99 in their folder; the run that makes one holds an exclusive lock (flock) on
// it for as long as it is open, so a page file that no running bexTU holds was left by a run that
// died, and the next run to make a page file in that folder removes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/errno_result.h"
#include "platform/file_handle.h"

namespace bextu {

constexpr int16_t kPageFileOpen = 4;  // tempOpen while the page file is open

// The name of the user's own page-file folder inside a shared temp folder: "bexTU-<uid>".
std::u16string OwnPageFolderName();

// Opens `folder` (ending in the folder separator) into `dir` as the page files' folder is opened:
// with `ownFolder` made 0700 when missing, and refused when it is a link or another user's;
// success or the error.
ErrnoResult OpenPageFolder(std::u16string_view folder, bool ownFolder, FileHandle& dir);

// True when `name` in the folder open at `dir` still names the file open at `fd`, no link: a
// sweep of another run may have removed it between its making and its locking.
bool NameHolds(int dir, const std::string& name, int fd);

// Makes a new file of mode 0600, opened with `flags` (and O_CREAT | O_EXCL | O_NOFOLLOW |
// O_CLOEXEC), under the first free one of `names` names, `nameOf(0)` on, in the folder open at
// `dir`, and locks it with flock for as long as `fd` stays open. A name that another run's sweep
// locked or removed before the lock is passed over; where the file system has no locks the file is
// used unlocked. Success with `fd` open and `name` the file's, or the error: with `name` the name
// that could not be made, or EEXIST and no name with every name taken.
ErrnoResult CreateLockedFile(int dir, int names, const std::function<std::string(int)>& nameOf,
                             int flags, int& fd, std::string& name);

// Makes a new page file in `folder` (ending in the folder separator) under the first free name,
// after removing the page files there of the user's that no running bexTU holds; the file is
// locked for as long as `fd` stays open. With `ownFolder`, `folder` is the user's own folder for
// page files: it is made with mode 0700 (with missing parents) when missing, and refused when it
// is a link, not a folder or another user's; one of the user's that others may enter becomes 0700.
// Success with `fd` open and `path` its name, or the error with `path` naming what failed: the
// name that could not be made, or the folder when it is unusable or every name is held.
ErrnoResult CreatePageFile(std::u16string_view folder, bool ownFolder, std::u16string& path,
                           int& fd);

// Removes the name `path` if it still names the file open at `fd`, which stays open; success or
// the error. The page file's maker calls it before closing, while the file is still locked.
ErrnoResult RemovePageFileName(std::u16string_view path, int fd);

// True when the disk of the file open at `fd` keeps a removed file that is still open under a
// hidden name until it is closed, as FUSE does: FAT through FUSE loses track of such a file while
// it is written, and its contents stay on the disk under a broken name.
bool HidesRemovedOpenFiles(int fd);

// The open page file: its locked descriptor and its name, and whole reads and writes at an offset.
class PageFile {
 public:
  // Makes the page file in `folder` as CreatePageFile does; success, or the error with `failed`
  // naming what failed. With `freshWhenRefused`, an own folder that is refused (a link, not a
  // folder, another user's: in a shared temp folder anyone may take its name first) is left as
  // it is and the file is made in a fresh private folder beside it, which Close removes.
  ErrnoResult Open(std::u16string_view folder, bool ownFolder, bool freshWhenRefused,
                   std::u16string& failed);

  // True while the page file is open.
  bool IsOpen() const { return handle_.IsOpen(); }

  // kPageFileOpen while the page file is open, 0 otherwise.
  int16_t TempOpen() const { return IsOpen() ? kPageFileOpen : 0; }

  // The page file's full name; empty while there is none.
  const std::u16string& Path() const { return path_; }

  // The folder the page file is in, ending in the folder separator; empty while there is none.
  const std::u16string& Folder() const { return folder_; }

  // The name that a failure of the page file shows: the file's, or `folder`'s while there is none.
  std::u16string_view FailureName(std::u16string_view folder) const {
    return path_.empty() ? folder : std::u16string_view(path_);
  }

  // The descriptor, -1 while there is none.
  int Descriptor() const { return handle_.Get(); }

  // Reads `size` bytes at `offset` into `data`; success or the error (EIO for a file cut short).
  ErrnoResult Read(char* data, size_t size, int64_t offset) const;

  // Writes `bytes` at `offset`; success or the error.
  ErrnoResult Write(std::string_view bytes, int64_t offset) const;

  // Removes the name while the file is still locked, so that it cannot name another run's file
  // by then, and closes the file; a name left behind is removed when the next page file is made.
  // A fresh folder that Open made goes too.
  void Close();

  // Puts `handle` in place of the descriptor, which is closed: tests make reads or writes fail.
  void ReplaceHandle(FileHandle handle) { handle_ = std::move(handle); }

 private:
  FileHandle handle_;
  std::u16string path_;
  std::u16string folder_;
  bool madeFolder_ = false;  // folder_ is a fresh folder of Open's own
};

}  // namespace bextu
