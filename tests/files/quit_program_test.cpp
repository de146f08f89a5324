/*
 * Checks the two ways the program ends, against a temporary folder and a fake platform whose end
 * of program arrives as a ProgramEnd exception. ExitProgram first settles a changed document with
 * the user, then saves settings, closes help, removes the page file and ends; a failed document
 * save makes it return instead. QuitProgram ends without the question. Since the exception is
 * caught, a test can go on with the same AppState, inspect the files left on disk, or exit again.
 */
#include "files/quit_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "app/startup.h"
#include "files/split_path.h"
#include "paging/page_store.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/up_calls.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

class ExitProgramTest : public ::testing::Test {
 protected:
  // The program folder must be set before InitProgram, which leaves a bexTU.ini there that the
  // tests read back through Ini().
  ExitProgramTest() {
    fake.programFolder = Utf8ToU16(dir.path().string());
    InitProgram(s);
  }
  std::string Ini() const { return ReadFileBytes(dir.path() / "bexTU.ini"); }

  // Opens a.log of two articles as changed and returns the page file's path.
  std::u16string OpenChanged() {
    // Each call writes a.log afresh, so a test may call this again after an earlier exit.
    std::u16string log = dir.Write("a.log", kLog);
    SplitPath(s, log);
    EXPECT_EQ(PageLogFile(s, s.splitDir, s.splitName), 0);
    // The document's folder and name are what the question shows and where the save goes, so they
    // are set by hand from the split path.
    s.docDir = s.splitDir;
    s.docName = s.splitName;
    int16_t p = 0;
    // Removing page 0 leaves only the "From 2" article, so a saved file can be told from the
    // untouched kLog.
    EXPECT_EQ(RemovePage(s, p), 0);
    s.docState = DocState::Changed;
    return PageStoreOf(s).file().Path();
  }

  static constexpr std::string_view kLog = "From 1\r\nbody\r\nFrom 2\r\nbody\r\n";

  // The order matters: s holds a reference to fake, so fake is built before it and destroyed after
  // it, and the folder outlives both.
  TempDir dir;
  FakePlatform fake;
  AppState s{fake};
};

TEST_F(ExitProgramTest, RemovesThePageFileClosesHelpAndEnds) {
  std::u16string log = dir.Write("a.log", "From x\r\nbody\r\n");
  SplitPath(s, log);
  ASSERT_EQ(PageLogFile(s, s.splitDir, s.splitName), 0);
  const std::u16string pageFile = PageStoreOf(s).file().Path();
  ASSERT_TRUE(std::filesystem::exists(ToFsPath(pageFile)));
  EXPECT_THROW(ExitProgram(s), ProgramEnd);
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(pageFile)));
  EXPECT_EQ(fake.helpClosed, 1);
  EXPECT_EQ(fake.endCount, 1);
}

TEST_F(ExitProgramTest, AsksToSaveAChangedDocumentAndSavesOnYes) {
  const std::u16string pageFile = OpenChanged();
  // No answer is queued here, and the fake's reply then counts as a yes.
  EXPECT_THROW(ExitProgram(s), ProgramEnd);
  ASSERT_EQ(fake.messages.size(), 1u);
  const ShownMessage& m = fake.messages[0];
  EXPECT_EQ(m.text, s.docDir + u"a.logを保存しますか？");
  EXPECT_EQ(m.buttons, Buttons::YesNo);
  EXPECT_EQ(m.icon, Icon::None);
  EXPECT_EQ(m.title, u"BexTU");
  // The first article was removed, so the new a.log holds just the second, while the former
  // contents move to a.BAK.
  EXPECT_EQ(ReadFileBytes(dir.path() / "a.log"), "From 2\r\nbody\r\n");
  EXPECT_EQ(ReadFileBytes(dir.path() / "a.BAK"), kLog);
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(pageFile)));
}

TEST_F(ExitProgramTest, OnNoOrUnchangedNothingIsSaved) {
  OpenChanged();
  fake.answers.push_back(Answer::No);
  EXPECT_THROW(ExitProgram(s), ProgramEnd);
  EXPECT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(ReadFileBytes(dir.path() / "a.log"), kLog);

  OpenChanged();
  // The page is still removed, but the state alone decides: with Loaded there is no question and
  // no save.
  s.docState = DocState::Loaded;
  fake.messages.clear();
  EXPECT_THROW(ExitProgram(s), ProgramEnd);
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_EQ(ReadFileBytes(dir.path() / "a.log"), kLog);
}

// A save that fails (here the backup name is taken by a folder) shows its message and stops the
// exit: the document, its edits and its page file stay, and nothing else of the exit happens.
TEST_F(ExitProgramTest, AFailedSaveStopsTheExitWithTheDocumentAsItWas) {
  const std::u16string pageFile = OpenChanged();
  std::filesystem::create_directory(dir.path() / "a.BAK");
  // These two values would change the settings file if the exit got that far, so an equal ini
  // afterwards proves it stopped earlier.
  s.settings.newWindowSize = -1;
  s.frmArticle.Width = 9000;
  const std::string ini = Ini();
  // No ProgramEnd is expected: the call returns normally after the question, message 0, and the
  // failure, message 1.
  ExitProgram(s);
  ASSERT_EQ(fake.messages.size(), 2u);
  EXPECT_EQ(fake.messages[1].text, s.docDir + u"a.logの保存に失敗しました。");
  EXPECT_EQ(fake.endCount, 0);
  EXPECT_EQ(fake.helpClosed, 0);
  EXPECT_EQ(s.docState, DocState::Changed);
  EXPECT_EQ(PageStoreOf(s).file().Path(), pageFile);
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(pageFile)));
  EXPECT_EQ(s.pageCount, 1);
  EXPECT_EQ(ReadFileBytes(dir.path() / "a.log"), kLog);
  EXPECT_EQ(Ini(), ini);

  // The user saves elsewhere, or declines, and the next exit ends the program.
  fake.answers.push_back(Answer::No);
  EXPECT_THROW(ExitProgram(s), ProgramEnd);
  EXPECT_EQ(fake.endCount, 1);
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(pageFile)));
  EXPECT_EQ(ReadFileBytes(dir.path() / "a.log"), kLog);
}

// After a failure of the page file the document is gone: the program ends without a question.
TEST_F(ExitProgramTest, QuitProgramEndsWithoutAskingAboutTheDocument) {
  const std::u16string pageFile = OpenChanged();
  EXPECT_THROW(QuitProgram(s), ProgramEnd);
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(pageFile)));
  EXPECT_EQ(fake.endCount, 1);
}

TEST_F(ExitProgramTest, AFailedSettingsWriteStillRemovesThePageFile) {
  std::u16string log = dir.Write("a.log", "From x\r\nbody\r\n");
  SplitPath(s, log);
  ASSERT_EQ(PageLogFile(s, s.splitDir, s.splitName), 0);
  const std::u16string pageFile = PageStoreOf(s).file().Path();
  s.settings.newWindowSize = -1;
  // The folder "missing" does not exist, so the file cannot be created. Unlike a failed document
  // save, this only shows a message and the exit carries on.
  s.iniPath = Utf8ToU16((dir.path() / "missing" / "bexTU.ini").string());
  EXPECT_THROW(ExitProgram(s), ProgramEnd);
  EXPECT_EQ(fake.LastMessage(), s.iniPath + u"の作成に失敗しました。");
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(pageFile)));
  EXPECT_EQ(fake.endCount, 1);
}

TEST_F(ExitProgramTest, SavesTheWindowGeometryOnlyWhenAskedAndNotMinimised) {
  FrmArticle& w = s.frmArticle;
  w.Left = 1200;
  w.Top = 900;
  w.Width = 9000;
  w.Height = 7000;
  // newWindowSize is still off, so the width in the file stays 8000 although the window is 9000
  // wide.
  EXPECT_THROW(ExitProgram(s), ProgramEnd);
  EXPECT_NE(Ini().find("windowWidth=8000\r\n"), std::string::npos);

  s.settings.newWindowSize = -1;
  // A minimised window keeps the stored geometry even with the setting on; only the third exit,
  // with state 0, writes it.
  w.WindowState = 1;
  EXPECT_THROW(ExitProgram(s), ProgramEnd);
  EXPECT_NE(Ini().find("windowWidth=8000\r\n"), std::string::npos);

  w.WindowState = 0;
  EXPECT_THROW(ExitProgram(s), ProgramEnd);
  const std::string ini = Ini();
  EXPECT_NE(
      ini.find("windowWidth=9000\r\nwindowHeight=7000\r\nwindowPosX=900\r\nwindowPosY=1200\r\n"),
      std::string::npos);
}

// Another run's write of the settings file meanwhile stays: the exit writes only this run's
// window geometry and its own changes over it.
TEST_F(ExitProgramTest, TheExitKeepsWhatAnotherRunWroteMeanwhile) {
  s.settings.newWindowSize = -1;
  s.frmArticle.Width = 9000;
  std::string other = Ini();
  // The line is added on disk only, after this run loaded its settings, so it survives only if the
  // exit merges into the file's present contents.
  other.insert(other.find("newWindowSize="), "quoteMark=> \r\n");
  dir.Write("bexTU.ini", other);
  EXPECT_THROW(ExitProgram(s), ProgramEnd);
  const std::string ini = Ini();
  EXPECT_NE(ini.find("quoteMark=> \r\n"), std::string::npos);
  EXPECT_NE(ini.find("windowWidth=9000\r\n"), std::string::npos);
  EXPECT_NE(ini.find("newWindowSize=Yes\r\n"), std::string::npos);
}

TEST_F(ExitProgramTest, AWindowWiderThanSixteenBitsIsSavedAtTheLargestWidth) {
  s.settings.newWindowSize = -1;
  // Values beyond 16 bits are clamped, not wrapped: 40000 becomes 32767, where wrapping would give
  // -25536, and -40000 becomes -32768.
  s.frmArticle.Left = -40000;
  s.frmArticle.Width = 40000;
  EXPECT_THROW(ExitProgram(s), ProgramEnd);
  const std::string ini = Ini();
  EXPECT_NE(ini.find("windowWidth=32767\r\n"), std::string::npos);
  EXPECT_NE(ini.find("windowPosY=-32768\r\n"), std::string::npos);
}

}  // namespace
}  // namespace bextu
