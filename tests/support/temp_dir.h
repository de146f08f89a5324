// TempDir: a fresh folder of the user's own (mode 0700) for one test, removed with everything in it
// afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bextu {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder as the program writes folders: UTF-16, ending in "/".
  std::u16string folder() const;
  // Writes `bytes` to the file `name` in the folder and returns its full path (UTF-16).
  std::u16string Write(std::string_view name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

// The whole content of a file, or empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace bextu
