#include "support/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>

#include "platform/text.h"

namespace bextu {

// A fresh name from mkdtemp: a name made of the process id could be one that another user's run
// left in the shared temp folder, which this one may not remove.
TempDir::TempDir() {
  std::string name = (std::filesystem::temp_directory_path() / "bextu-test-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) {
    throw std::filesystem::filesystem_error("a test folder", name,
                                            std::error_code(errno, std::generic_category()));
  }
  path_ = name;
  // Open to be passed through, as a folder made by mkdir is: some tests act as another user in it.
  std::filesystem::permissions(path_, std::filesystem::perms(0755));
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have made the folder read-only, which would block removal. Errors go to `ec`, since
  // a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::u16string TempDir::folder() const {
  return Utf8ToU16(path_.string()) + u"/";
}

std::u16string TempDir::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(path_ / std::string(name), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return folder() + Utf8ToU16(name);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  // Read in one call: a character at a time takes seconds for the logs of megabytes that the
  // sanitizer build reads.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

}  // namespace bextu
