// A new file that takes, once complete, the first free name of a series: the name asked for, then
// "stem(2).ext" ... "stem(99).ext". An existing file is never replaced, and until it is complete
// the file has no name a reader could open (or a hidden staging name, where the disk has no
// nameless files).
#pragma once

#include <sys/types.h>

#include <filesystem>

#include "platform/errno_result.h"
#include "platform/staged_file.h"

namespace bextu {

// The `n`th name of `path`'s series: `path` itself for 1, else its stem followed by "(n)" and its
// extension ("mail.pdf" gives "mail(2).pdf").
std::filesystem::path NumberedName(const std::filesystem::path& path, int n);

class FreeNameFile {
 public:
  // The last number of the series.
  static constexpr int kLastNumber = 99;

  // Creates the file, private, in the folder of `path`, whose series it will be named from; 0 or
  // the error.
  ErrnoResult Create(const std::filesystem::path& path);
  // The descriptor, -1 when none is held.
  int Get() const { return file_.Get(); }
  // Flushes the contents to the disk, gives the file the permission bits `mode` less the umask
  // (as far as the disk stores modes) and the first free name of the series, which is set in
  // `placed`. success or the error (EEXIST when every name is taken); on failure the file is
  // removed.
  ErrnoResult Place(mode_t mode, std::filesystem::path& placed);
  // Closes and removes the file, unless it was placed.
  void Discard() { file_.Discard(); }

 private:
  std::filesystem::path path_;
  StagedFile file_;
};

}  // namespace bextu
