// A fresh temporary folder for one run's files, shared by the window bench and the fuzz targets.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bextu::bench {

// A folder made by mkdtemp in the temporary folder, this user's alone (a name made of the process
// id could be one another user planted first), removed with what it holds when this ends; a
// crash, which skips the removal, leaves it behind.
class PrivateFolder {
 public:
  // Makes the folder, its name `prefix` and six random characters; Made() says whether it was.
  explicit PrivateFolder(const std::string& prefix) {
    std::error_code ec;
    std::string name = (std::filesystem::temp_directory_path(ec) / (prefix + "XXXXXX")).string();
    if (!ec && mkdtemp(name.data()) != nullptr) path_ = name;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // Whether the folder was made.
  [[nodiscard]] bool Made() const { return !path_.empty(); }
  // The folder's path; empty when it was not made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace bextu::bench
