// A program state with the fake platform, the built-in settings and a page-file folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/startup.h"
#include "paging/document.h"
#include "paging/page_store.h"
#include "platform/cp932.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace bextu {

class PagingTest : public ::testing::Test {
 protected:
  PagingTest() : s(platform) {
    SetDefaultSettings(s);
    CloseDocument(s);
    s.tempDir = temp.folder();
  }
  ~PagingTest() override { ResetPageStore(s); }

  // The program's path of a file in the test folder.
  std::u16string PathOf(const std::string& name) const { return temp.folder() + Utf8ToU16(name); }

  void WriteBytes(const std::string& name, const std::string& bytes) const {
    temp.Write(name, bytes);
  }

  static std::string ReadBytes(const std::filesystem::path& path) { return ReadFileBytes(path); }

  // Puts a page into the buffer and commits it after `position`.
  int16_t Commit(int16_t& position, std::u16string text, ClipMark clip = ClipMark::None,
                 int16_t header = 0) {
    s.articleText = std::move(text);
    s.clipFlag = clip;
    s.headerLength = header;
    return CommitPage(s, position);
  }

  // The text of the page at `position`, as fetched.
  std::u16string TextAt(int16_t position) {
    EXPECT_EQ(FetchPage(s, position), 0);
    return s.articleText;
  }

  // The texts of all pages, one after another.
  std::u16string AllText() {
    std::u16string all;
    for (int16_t p = 0; p <= s.lastPage; ++p) all += TextAt(p);
    return all;
  }

  // The names of the files in the test folder that look like page files.
  std::vector<std::string> PageFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      std::string n = e.path().filename().string();
      if (n.rfind("bexTU.$", 0) == 0) names.push_back(n);
    }
    return names;
  }

  TempDir temp;
  const std::filesystem::path& dir = temp.path();
  FakePlatform platform;
  AppState s;
};

}  // namespace bextu
