// Which file a name leads to and which state of it: what tells a file that is still the one read
// from one that was written, replaced or touched since.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace bextu {

// A file (its device and inode) and the state it was in (its size, modification and change times).
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;

  // True when both name one state of one file.
  bool operator==(const FileIdentity&) const = default;
  // True when both are the same file, whatever its state.
  bool SameFile(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
};

// True when `a` and `b` describe the same file (device and inode), whatever its state or names.
inline bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The identity of the file that `st` describes.
FileIdentity IdentityOf(const struct stat& st);

// The identity of the file at `path`, a link followed; nullopt, with errno set, when there is no
// such file or it cannot be asked.
std::optional<FileIdentity> IdentityAt(const std::filesystem::path& path);

}  // namespace bextu
