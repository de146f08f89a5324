// A log whose name is not UTF-8 (Shift-JIS, from an old archive) is paged, saved, backed up and
// appended to under its own bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/startup.h"
#include "files/log_writer.h"
#include "files/split_path.h"
#include "paging/page_store.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

TEST(FileNameBytesTest, AShiftJisNamedLogIsSavedBackedUpAndAppendedUnderItsBytes) {
  TempDir dir;
  FakePlatform fake;
  AppState s{fake};
  fake.programFolder = Utf8ToU16(dir.path().string());
  InitProgram(s);
  const std::string log = "From 1\r\nbody\r\n";
  dir.Write("\x83\x8d\x83\x4f.log", log);  // ログ.log
  const std::u16string path = FromFsPath(dir.path() / "\x83\x8d\x83\x4f.log");
  SplitPath(s, path);
  ASSERT_EQ(PageLogFile(s, s.splitDir, s.splitName), 0);
  int16_t page = 0;
  ASSERT_EQ(FetchPage(s, page), 0);
  s.clipFlag = ClipMark::Clipped;
  s.clipCount = 1;
  ASSERT_EQ(StorePage(s, page), 0);

  ASSERT_EQ(SaveLog(s, path), u"OK") << U16ToUtf8(fake.LastMessage());
  EXPECT_EQ(ReadFileBytes(dir.path() / "\x83\x8d\x83\x4f.log"), log);
  EXPECT_EQ(ReadFileBytes(dir.path() / "\x83\x8d\x83\x4f.BAK"), log);

  const std::u16string clips = FromFsPath(dir.path() / "\x83\x4e\x83\x8a\x83\x62\x83\x76.txt");
  ASSERT_EQ(SaveClippedPages(s, clips), u"OK") << U16ToUtf8(fake.LastMessage());
  EXPECT_EQ(ReadFileBytes(dir.path() / "\x83\x4e\x83\x8a\x83\x62\x83\x76.txt"), log);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    ++files;
  }
  EXPECT_EQ(files, 5u);  // the settings and page files, the log, its backup, the clips
}

}  // namespace
}  // namespace bextu
