// New files that a replacement makes on the way, under the helpers' own hidden names: created
// private and locked while a save holds them, so that what a killed save left behind can be told
// from a file in use and removed. Also the name operations a replacement is made of.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "platform/errno_result.h"
#include "platform/file_handle.h"

namespace bextu {

// True when `name` (a file name without folder) is of the helpers' own staging naming.
bool IsStagingName(std::string_view name);

// True for the errors of a call that a file system does not have or does not allow at all (FAT
// has no modes, owners or hard links): a save does without what the disk cannot store.
bool DiskRefuses(int error);

// A new staging name in `folder`, of a fixed length that fits any folder a file can be in.
std::filesystem::path StagingName(const std::filesystem::path& folder);

// Removes the files of staging naming in `folder` that no running replacement holds locked;
// best effort, as a file of another user may not be removable.
void RemoveStaleStagingFiles(const std::filesystem::path& folder);

// The folder that holds `path`'s entry ("." for a bare name).
std::filesystem::path FolderOf(const std::filesystem::path& path);

// Makes the entries of the folder that holds `path` (renames, new names) durable; best effort, as
// not every file system can sync a folder.
void SyncFolderOf(const std::filesystem::path& path);

// Locks the file open at `fd` against the removal of stale staging files while it is held.
void HoldAgainstRemoval(int fd);

// rename(2) of `from` onto `to`; success or the error.
ErrnoResult RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Swaps the files named `a` and `b` in one step; success or the error (EINVAL, ENOSYS or ENOTSUP
// where the file system cannot).
ErrnoResult ExchangeFiles(const std::filesystem::path& a, const std::filesystem::path& b);

// A hard link of `file` under a new staging name in `folder`, which is set in `name`; success or
// the error.
ErrnoResult LinkAsStaging(const std::filesystem::path& file, const std::filesystem::path& folder,
                          std::filesystem::path& name);

// A new file in a folder, locked against removal while it is open. It is made nameless where the
// file system can (O_TMPFILE), so that a killed save leaves nothing, and otherwise under a
// staging name; Name gives it one when it is to be renamed into place.
class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile() { Discard(); }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Creates the file in `folder` with `mode` (narrowed by the umask); success or the error.
  ErrnoResult Create(const std::filesystem::path& folder, mode_t mode);
  // The descriptor, -1 when none is held.
  int Get() const { return file_.Get(); }
  // Gives the file the owner, group and permission bits of `like`: the owner and group where the
  // system allows, else the group where it allows; bits a kept owner or group would not make
  // safe (set-id, and group bits wider than the others' for a group not kept) are dropped. A disk
  // that stores no modes leaves the file as it makes it. success or the error of the mode change.
  ErrnoResult TakeOwnerAndMode(const struct stat& like);
  // Flushes the contents to the disk; success or the error.
  ErrnoResult Sync();
  // Gives the file a staging name in its folder, if it has none yet; success or the error.
  ErrnoResult Name();
  // Gives the file the name `name` in its folder instead of the one it has, if any, never
  // replacing a file of that name, also where the disk has no hard links; success, EEXIST when the
  // name is taken, or the error.
  ErrnoResult NameAs(const std::filesystem::path& name);
  // The file's name, empty while it has none.
  const std::filesystem::path& name() const { return name_; }
  // Forgets the file's name once it has been renamed away from it or is to stay.
  void Renamed() { name_.clear(); }
  // Closes the file and removes its staging name unless it was renamed away.
  void Discard();

 private:
  FileHandle file_;
  std::filesystem::path folder_;
  std::filesystem::path name_;
};

}  // namespace bextu
