#include "platform/free_name_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "platform/file_faults.h"

namespace bextu {
namespace {

// The process's umask, read from the kernel's status of the process: setting it to read it back
// would give a file another thread makes meanwhile a mode open to everyone. 022 where it cannot
// be read.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  return 022;
}

}  // namespace

std::filesystem::path NumberedName(const std::filesystem::path& path, int n) {
  if (n == 1) return path;
  std::filesystem::path name = path;
  name.replace_filename(path.stem().string() + "(" + std::to_string(n) + ")" +
                        path.extension().string());
  return name;
}

ErrnoResult FreeNameFile::Create(const std::filesystem::path& path) {
  path_ = path;
  return ErrnoResult(file_.Create(FolderOf(path), 0600).Code());
}

ErrnoResult FreeNameFile::Place(mode_t mode, std::filesystem::path& placed) {
  int error = file_.Sync().Code();
  if (error == 0) {
    const int injected = InjectedError(FileCall::Fchmod, {}, file_.Get());
    if (injected != 0 || ::fchmod(file_.Get(), mode & 07777 & ~CurrentUmask()) != 0) {
      // A disk without modes gives the file the mode it mounts with.
      error = injected != 0 ? injected : errno;
      if (DiskRefuses(error)) error = 0;
    }
  }
  for (int n = 1; error == 0; ++n) {
    if (n > kLastNumber) {
      error = EEXIST;
      break;
    }
    const std::filesystem::path name = NumberedName(path_, n);
    error = file_.NameAs(name).Code();
    if (error == EEXIST) {
      error = 0;
      continue;
    }
    if (error != 0) break;
    placed = name;
    file_.Renamed();
    file_.Discard();
    SyncFolderOf(name);
    return ErrnoResult();
  }
  file_.Discard();
  return ErrnoResult(error);
}

}  // namespace bextu
