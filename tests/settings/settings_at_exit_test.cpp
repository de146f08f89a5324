#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/startup.h"
#include "platform/text.h"
#include "settings/settings_file.h"
#include "state/app_state.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

// One run of the program over the settings file of `folder`, started as start-up starts it.
struct ProgramRun {
  explicit ProgramRun(const TempDir& folder) : s(platform) {
    SetDefaultSettings(s);
    s.iniPath = folder.folder() + u"bexTU.ini";
    ReadSettingsFile(s, s.iniPath);
  }
  // Ends the run with its window `width` twips wide, writing the file as the exit does.
  void Exit(int16_t width) {
    s.settings.windowWidth = width;
    WriteSettingsAtExit(s, s.iniPath);
  }

  FakePlatform platform;
  AppState s;
};

class SettingsAtExitTest : public ::testing::Test {
 protected:
  SettingsAtExitTest() { dir.Write("bexTU.ini", kStart); }
  // The settings as the next run reads them.
  std::unique_ptr<ProgramRun> Next() const { return std::make_unique<ProgramRun>(dir); }
  std::string Ini() const { return ReadFileBytes(dir.path() / "bexTU.ini"); }

  static constexpr std::string_view kStart =
      "[bexTU.Env]\r\nwindowWidth=8000\r\nlogFilePattern=*.log\r\nlogBackUp=Yes\r\n"
      "defaultNetName=UNIX-MAIL\r\nnewWindowSize=Yes\r\nquoteMark=> \r\n"
      "[bexTU.NetInf]\r\nnetName=UNIX-MAIL\r\nseparator=From \r\n";

  TempDir dir;
};

// Two runs on one file, each changing other values: the run that ends last keeps what the first
// changed, including a value the first set back to its built-in one (a key the file then leaves
// out), and writes its own window size.
TEST_F(SettingsAtExitTest, TheLastRunToEndKeepsWhatTheOtherChanged) {
  ProgramRun a(dir);
  ProgramRun b(dir);
  a.s.settings.logBackUp = 0;
  a.s.settings.quoteMark.clear();
  b.s.settings.logFontName = u"IPAGothic";
  b.s.nets.netName[1] = u"NIFTY";
  b.s.nets.separator[0][1] = u"＃";
  b.s.settings.defaultNet = 1;
  a.Exit(9000);
  b.Exit(7000);

  const std::unique_ptr<ProgramRun> c = Next();
  const Settings& t = c->s.settings;
  EXPECT_EQ(t.logBackUp, 0);
  EXPECT_EQ(t.quoteMark, u"");
  EXPECT_EQ(t.logFontName, u"IPAGothic");
  EXPECT_EQ(c->s.nets.netName[1], u"NIFTY");
  EXPECT_EQ(c->s.nets.separator[0][1], u"＃");
  EXPECT_EQ(t.defaultNet, 1);
  EXPECT_EQ(t.windowWidth, 7000);
  EXPECT_EQ(t.newWindowSize, -1);
  EXPECT_EQ(t.logFilePattern, u"*.log");
  EXPECT_TRUE(c->platform.messages.empty());
}

// A value both runs changed is the one applied last: at the later exit, or when the environment
// dialog's OK wrote it, which makes it the file's until another run changes it.
TEST_F(SettingsAtExitTest, AValueBothChangedIsTheOneAppliedLast) {
  ProgramRun a(dir);
  ProgramRun b(dir);
  a.s.settings.quoteMark = u"A>";
  WriteSettingsFile(a.s, a.s.iniPath);  // the environment dialog's OK
  b.s.settings.quoteMark = u"B>";
  a.s.settings.logFilePattern = u"*.a";
  b.s.settings.logFilePattern = u"*.b";
  b.Exit(7000);
  a.Exit(9000);

  const std::unique_ptr<ProgramRun> c = Next();
  EXPECT_EQ(c->s.settings.quoteMark, u"B>");
  EXPECT_EQ(c->s.settings.logFilePattern, u"*.a");
  EXPECT_EQ(c->s.settings.windowWidth, 9000);
}

// A file that another hand broke meanwhile is reported as at start-up and left as it is; a file
// that is gone gets every value of the run.
TEST_F(SettingsAtExitTest, ABrokenFileIsLeftAndAMissingOneWrittenWhole) {
  ProgramRun a(dir);
  a.s.settings.quoteMark = u"A>";
  const std::string broken = "[bexTU.Env]\r\nwindowWidth=8000\r\nnoSuchKey=1\r\n";
  dir.Write("bexTU.ini", broken);
  EXPECT_THROW(a.Exit(9000), ProgramEnd);
  EXPECT_EQ(a.platform.LastMessage(), a.s.iniPath + u"が異常です。Line No. 3");
  EXPECT_EQ(Ini(), broken);

  std::filesystem::remove(dir.path() / "bexTU.ini");
  a.platform.messages.clear();
  a.Exit(9000);
  EXPECT_TRUE(a.platform.messages.empty());
  const std::unique_ptr<ProgramRun> c = Next();
  EXPECT_EQ(c->s.settings.quoteMark, u"A>");
  EXPECT_EQ(c->s.settings.windowWidth, 9000);
  EXPECT_EQ(c->s.settings.logBackUp, -1);
}

}  // namespace
}  // namespace bextu
