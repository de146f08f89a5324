#include "state/up_calls.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.h"
#include "files/split_path.h"
#include "paging/pager.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

class QuitProgramTest : public ::testing::Test {
 protected:
  QuitProgramTest() {
    fake.programFolder = Utf8ToU16(dir.path().string());
    InitProgram(s);
  }
  std::string Ini() const { return ReadFileBytes(dir.path() / "bexTU.ini"); }

  TempDir dir;
  FakePlatform fake;
  AppState s{fake};
};

TEST_F(QuitProgramTest, RemovesThePageFileClosesHelpAndEnds) {
  std::u16string log = dir.Write("a.log", "From x\r\nbody\r\n");
  SplitPath(s, log);
  ASSERT_EQ(PageLogFile(s, s.splitDir, s.splitName), 0);
  const std::u16string pageFile = s.store.tempPath;
  ASSERT_TRUE(std::filesystem::exists(ToFsPath(pageFile)));
  EXPECT_THROW(QuitProgram(s), ProgramEnd);
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(pageFile)));
  EXPECT_EQ(fake.helpClosed, 1);
  EXPECT_EQ(fake.endCount, 1);
}

TEST_F(QuitProgramTest, AFailedSettingsWriteStillRemovesThePageFile) {
  std::u16string log = dir.Write("a.log", "From x\r\nbody\r\n");
  SplitPath(s, log);
  ASSERT_EQ(PageLogFile(s, s.splitDir, s.splitName), 0);
  const std::u16string pageFile = s.store.tempPath;
  s.settings.newWindowSize = -1;
  s.iniPath = Utf8ToU16((dir.path() / "missing" / "bexTU.ini").string());
  EXPECT_THROW(QuitProgram(s), ProgramEnd);
  EXPECT_EQ(fake.LastMessage(), s.iniPath + u"の作成に失敗しました。");
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(pageFile)));
  EXPECT_EQ(fake.endCount, 1);
}

TEST_F(QuitProgramTest, SavesTheWindowGeometryOnlyWhenAskedAndNotMinimised) {
  FrmArticle& w = s.frmArticle;
  w.Left = 1200;
  w.Top = 900;
  w.Width = 9000;
  w.Height = 7000;
  EXPECT_THROW(QuitProgram(s), ProgramEnd);
  EXPECT_NE(Ini().find("windowWidth=8000\r\n"), std::string::npos);

  s.settings.newWindowSize = -1;
  w.WindowState = 1;
  EXPECT_THROW(QuitProgram(s), ProgramEnd);
  EXPECT_NE(Ini().find("windowWidth=8000\r\n"), std::string::npos);

  w.WindowState = 0;
  EXPECT_THROW(QuitProgram(s), ProgramEnd);
  const std::string ini = Ini();
  EXPECT_NE(
      ini.find("windowWidth=9000\r\nwindowHeight=7000\r\nwindowPosX=900\r\nwindowPosY=1200\r\n"),
      std::string::npos);
}

TEST_F(QuitProgramTest, AWindowWiderThanSixteenBitsIsSavedAtTheLargestWidth) {
  s.settings.newWindowSize = -1;
  s.frmArticle.Left = -40000;
  s.frmArticle.Width = 40000;
  EXPECT_THROW(QuitProgram(s), ProgramEnd);
  const std::string ini = Ini();
  EXPECT_NE(ini.find("windowWidth=32767\r\n"), std::string::npos);
  EXPECT_NE(ini.find("windowPosY=-32768\r\n"), std::string::npos);
}

}  // namespace
}  // namespace bextu
