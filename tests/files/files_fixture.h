// A document opened from a real log file for the tests of the file commands: the document fixture
// with a folder for the logs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "files/split_path.h"
#include "platform/text.h"
#include "support/document_fixture.h"
#include "support/temp_dir.h"
#include "view/log_paging.h"

namespace bextu {

class FilesTest : public DocumentTest {
 protected:
  // The full path of `name` in the log folder.
  std::u16string Path(std::string_view name) const { return logs.folder() + Utf8ToU16(name); }
  std::filesystem::path FsPath(std::string_view name) const { return logs.path() / name; }

  // Writes the log `name` and opens it as the Open command does, unchanged (docState 1).
  void Open(std::string_view name, std::string_view bytes) {
    logs.Write(name, bytes);
    SplitPath(s, Path(name));
    ASSERT_EQ(PageLogFile(s, s.splitDir, s.splitName), 0);
    s.docDir = s.splitDir;
    s.docName = s.splitName;
    s.docState = DocState::Loaded;
  }

  // The bytes of the file `name`; empty when it is no file.
  std::string Bytes(std::string_view name) const {
    const std::filesystem::path path = FsPath(name);
    return std::filesystem::is_regular_file(path) ? ReadFileBytes(path) : std::string();
  }

  // The names in the log folder, to see that no temporary file is left behind.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(logs.path())) {
      names.insert(e.path().filename());
    }
    return names;
  }

  // Gives the page at `position` a clip, as a click on the clip image would once stored.
  void Clip(int position) { SetMark(position, ClipMark::Clipped); }

  TempDir logs;
};

// A mailbox log of the built-in net with `n` articles "From k" / "body k", lines in CR LF.
inline std::string Mailbox(int first, int n) {
  std::string log;
  for (int k = first; k < first + n; ++k) {
    log += "From " + std::to_string(k) + "\r\nbody " + std::to_string(k) + "\r\n";
  }
  return log;
}

}  // namespace bextu
