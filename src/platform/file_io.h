// File I/O on POSIX descriptors: whole transfers that retry interrupted calls, replacing a file
// so that its name always holds either the old or the new complete contents, and appending so
// that a failed append leaves the file as it was.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/errno_result.h"
#include "platform/file_handle.h"
#include "platform/staged_file.h"

namespace bextu {

// Writes all of `bytes` at the descriptor's offset; success or the error (ENOSPC when no progress).
ErrnoResult WriteAll(int fd, std::string_view bytes);
// As WriteAll, adding to `written` the bytes written, also those of a write that then failed.
ErrnoResult WriteAll(int fd, std::string_view bytes, off_t& written);

// Writes all of `bytes` at `offset`; success or the error (ENOSPC when no progress).
ErrnoResult WriteAllAt(int fd, std::string_view bytes, int64_t offset);

// Writes all of `pieces`, one after the other, at `offset`, in as few calls as the system allows
// (any number of pieces, empty ones among them); success or the error (ENOSPC when no progress).
ErrnoResult WriteAllAt(int fd, std::span<const iovec> pieces, int64_t offset);

// Reads exactly `size` bytes at `offset`; success or the error (EIO at an early end of the file).
ErrnoResult ReadAllAt(int fd, char* data, size_t size, int64_t offset);

// Reads up to `size` bytes at the descriptor's offset; the count (0 at the end) or -1 with errno.
[[nodiscard]] ssize_t ReadSome(int fd, char* data, size_t size);

// Reads the whole regular file at `path` into `bytes`; success or the error.
ErrnoResult ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

// True when the calling process may create files in `folder`.
bool FolderIsWritable(const std::filesystem::path& folder);

// New contents for a file, written to a new file in the file's folder and put in place by one
// rename in Commit. Until then the file is untouched; destroyed without a successful Commit, the
// new file is removed. A symbolic link is followed where FollowLinks (followed_link.h) follows
// it: the file it names is replaced and the link stays; a link that another user planted in a
// shared sticky folder is refused. For an existing file the new one is created private (0600),
// takes the file's owner and group where the system allows (else its group where it allows) and
// then the file's permission bits, less a set-user-id bit when the owner is not kept and, when the
// group is not kept, less set-group-id and any group bit the others lack; a file that did not exist
// gets 0666 less the umask. A disk that stores no modes, owners or hard links (FAT) gets what it
// can store, and a backup there is a copy. The new file is nameless where the file system can;
// names made on the way are hidden staging names of a fixed length, locked while a save holds them.
// A killed save leaves at most such a file, which the next Begin in that folder removes.
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Starts new contents for `target`; a directory (EISDIR), anything else that is not a regular
  // file (kNotARegularFile), a dangling link, a file that this process may not write, a file
  // whose permission bits let no one write, and an existing file in a folder that cannot be
  // written or a sticky folder that lets only its owner replace it (EPERM) are errors, before
  // anything is made. success or the error.
  ErrnoResult Begin(const std::filesystem::path& target);
  // True when the file existed at Begin.
  bool TargetExists() const { return exists_; }
  // True when the file existed at Begin and a rename may replace it; false when Begin refused it
  // for its folder (one that cannot be written, or a sticky one that lets only the file's owner
  // replace it), and for a file that did not exist.
  bool Replaceable() const { return replaceable_; }
  // True when the file existed at Begin with other hard links, which a replacement leaves holding
  // the old contents.
  bool HasOtherNames() const { return exists_ && old_.st_nlink > 1; }
  // Adds `bytes` to the new contents; success or the error, which every later call repeats.
  ErrnoResult Write(std::string_view bytes);
  // Flushes the new contents to the disk and renames them over the file. With a `backup` name,
  // the old contents are put under it first, replacing whatever has that name without following
  // it (an error when that name is the file itself, or a directory, or when its folder cannot be
  // listed to tell whether another spelling of a name is the file itself): a hard link of the file,
  // or, where links are refused, a copy with the file's owner, group and permission bits. Other
  // names of the file's old contents (a backup that is a hard link of it) keep them. success or the
  // error; on failure the file and an older backup hold what they held.
  ErrnoResult Commit(const std::filesystem::path& backup = {});

 private:
  // Ends the attempt: the new file is removed unless it was renamed into place.
  void Discard();

  std::filesystem::path target_;  // the name given to Begin
  std::filesystem::path file_;    // the file replaced, links resolved
  StagedFile out_;
  int error_ = 0;
  bool exists_ = false;
  bool replaceable_ = false;
  struct stat old_ {};  // the file at Begin
};

// Replaces the file at `target` with `bytes` through a FileReplacement. success or the error; on
// failure the target is as it was and the temporary file is gone.
ErrnoResult ReplaceFile(const std::filesystem::path& target, std::string_view bytes);

// Bytes appended to an existing file in place, for a file that cannot be replaced: written at its
// end and flushed to the disk by Commit; on a failure, or destroyed without a successful Commit,
// the file is cut back to the length it had at Begin, unless another writer has added to it since
// (its bytes are then kept, and so are these). A kill in between leaves what was written.
class FileAppend {
 public:
  FileAppend() = default;
  ~FileAppend();
  FileAppend(const FileAppend&) = delete;
  FileAppend& operator=(const FileAppend&) = delete;

  // Opens the regular file at `path`, its links followed as by FollowLinks; a file that this
  // process may not write and one whose permission bits let no one write are errors (ENOENT for
  // a file that does not exist). success or the error.
  ErrnoResult Begin(const std::filesystem::path& path);
  // Adds `bytes` at the file's end; success or the error, which every later call repeats.
  ErrnoResult Write(std::string_view bytes);
  // Flushes what was added to the disk; success or the error. A failed flush cuts the file back;
  // a close that fails after it returns its error and leaves the bytes, on the disk by then.
  ErrnoResult Commit();

 private:
  // Cuts the file back to its length at Begin, unless it was committed.
  void CutBack();

  FileHandle file_;
  off_t size_ = 0;
  off_t written_ = 0;  // bytes added since Begin, a failed write's part included
  int error_ = 0;
};

// Makes a write beyond the process's file-size limit fail with EFBIG, so that the program reports
// it, instead of the system ending the process without a word (SIGXFSZ).
void IgnoreFileSizeSignal();

}  // namespace bextu
