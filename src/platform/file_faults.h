// Failures injected into the system calls by which the file helpers replace a file, so that tests
// can make each step fail and see what a failure there leaves behind. The flushes to the disk are
// made through the seam itself, so that a test sees each one.
#pragma once

#include <filesystem>
#include <functional>

namespace bextu {

// The calls that can be made to fail.
enum class FileCall {
  OpenUnnamed,  // open(2) with O_TMPFILE of a new nameless file in a folder (path: the folder)
  OpenNamed,    // open(2) of a new file under a staging name or a name it claims (path: the name)
  NameUnnamed,  // linkat(2) giving a nameless file a name (path: the name)
  Link,         // link(2) making a hard link of a file (path: the new name)
  Rename,       // rename(2) (path: the new name)
  RenameNoReplace,  // renameat2(2) with RENAME_NOREPLACE (path: the new name)
  Exchange,         // renameat2(2) with RENAME_EXCHANGE (path: the name swapped in)
  Fsync,            // fsync(2) of new or appended contents (path: empty)
  SyncFolder,       // fsync(2) of a folder whose names changed (path: the folder)
  Fchown,           // fchown(2) of a new file (path: empty)
  Fchmod,           // fchmod(2) of a new file (path: empty) or of a folder (path: the folder)
  UnlinkOpen,       // unlink(2) of a file that stays open, which FUSE only hides (path: the name)
};

// Decides a call's fate: the error it fails with, or 0 to make the call. `fd` is the descriptor
// the call works on, -1 for none.
using FileFault = std::function<int(FileCall call, const std::filesystem::path& path, int fd)>;

// Installs `fault` for every later call (an empty one removes it); the helpers call it on the
// thread that replaces files, so a test sets it while no replacement runs.
void SetFileFault(FileFault fault);

// The error injected for this call, 0 when it is to be made.
[[nodiscard]] int InjectedError(FileCall call, const std::filesystem::path& path = {}, int fd = -1);

// Flushes the file or folder open at `fd` to the disk (`call` is Fsync or SyncFolder, `path` as
// for it); 0, or the injected error or fsync's.
[[nodiscard]] int SyncToDisk(FileCall call, int fd, const std::filesystem::path& path = {});

}  // namespace bextu
