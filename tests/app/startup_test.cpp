/*
 * Drives the program's start with a fake platform, whose program folder, environment and command
 * line decide where the settings, page and journal files go. InitProgram settles those paths,
 * reads or writes the settings and notes a log named on the command line as pending. Form_GotFocus
 * then pages that log, so tests that need pages call the two in this order, and CloseDocument
 * undoes the paging. Two tests go through the splash window's timer instead, which runs the start
 * and places the main window.
 */
#include "app/startup.h"
#include "paging/document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "app/frm_title.h"
#include "paging/page_file.h"
#include "paging/page_store.h"
#include "platform/cp932.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/frm_read_log.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

// The members are destroyed in reverse order: the state record goes first, while the platform it
// refers to and the folder its files lie in still exist. Settings that a test writes to dir before
// InitProgram are read as the program's own.
class StartupTest : public ::testing::Test {
 protected:
  StartupTest() { fake.programFolder = Utf8ToU16(dir.path().string()); }
  std::filesystem::path Ini() const { return dir.path() / "bexTU.ini"; }

  TempDir dir;
  FakePlatform fake;
  AppState s{fake};
};

TEST_F(StartupTest, FirstStartWritesTheBuiltInSettingsAndReadsThemBack) {
  InitProgram(s);
  EXPECT_EQ(s.iniPath, dir.folder() + u"bexTU.ini");
  EXPECT_EQ(s.helpFile, dir.folder() + u"bexTU.Hlp");
  ASSERT_TRUE(std::filesystem::exists(Ini()));
  EXPECT_NE(ReadFileBytes(Ini()).find("defaultNetName=UNIX-MAIL\r\n"), std::string::npos);
  EXPECT_EQ(s.settings.windowWidth, 8000);
  EXPECT_EQ(s.settings.logFontName, u"Terminal");
  EXPECT_EQ(s.nets.separator[0][0], u"From ");
  EXPECT_EQ(s.frmArticle.Caption, u"bexTU:UNIX-MAIL");
  EXPECT_EQ(s.frmArticle.lblPageInfo.Caption, u"0/0");
  // tempEnv is off in the built-in settings, so page files stay beside the program; tempDirOwn is
  // false because that folder is not one kept for page files.
  EXPECT_EQ(s.tempDir, dir.folder());
  EXPECT_FALSE(s.tempDirOwn);
  EXPECT_TRUE(fake.messages.empty());
}

// An installed copy cannot write its own folder: the settings file goes to the user's
// configuration folder, $XDG_CONFIG_HOME or else ~/.config (a relative value is ignored), and
// the page file to the cache folder.
TEST_F(StartupTest, UnwritableProgramFolderUsesTheConfigurationFolder) {
  TempDir home;
  struct Case {
    std::map<std::u16string, std::u16string> environment;
    std::u16string folder;
    std::u16string pageFolder;
  };
  // The first row shows the two folders chosen apart: XDG_CONFIG_HOME gives the settings folder
  // while HOME gives the cache folder. In the third row a value of two blanks counts as unset, and
  // in the fourth relcfg does not begin with a slash, so both fall back to .config/bexTU/ under
  // HOME.
  const Case cases[] = {
      {{{u"XDG_CONFIG_HOME", home.folder() + u"conf"}, {u"HOME", u"/nowhere"}},
       home.folder() + u"conf/bexTU/",
       u"/nowhere/.cache/bexTU/"},
      {{{u"HOME", home.folder() + u"me"}},
       home.folder() + u"me/.config/bexTU/",
       home.folder() + u"me/.cache/bexTU/"},
      {{{u"XDG_CONFIG_HOME", u"  "}, {u"HOME", home.folder() + u"me2"}},
       home.folder() + u"me2/.config/bexTU/",
       home.folder() + u"me2/.cache/bexTU/"},
      {{{u"XDG_CONFIG_HOME", u"relcfg"}, {u"HOME", home.folder() + u"me3"}},
       home.folder() + u"me3/.config/bexTU/",
       home.folder() + u"me3/.cache/bexTU/"},
  };
  for (const Case& c : cases) {
    FakePlatform installed;
    installed.programFolder = dir.folder() + u"bin";
    // The fake answers for the folder, so the result does not depend on real permissions, which
    // would not hold back a test run as root.
    installed.folderWritable = false;
    installed.environment = c.environment;
    AppState t{installed};
    InitProgram(t);
    EXPECT_EQ(t.iniPath, c.folder + u"bexTU.ini");
    EXPECT_EQ(t.tempDir, c.pageFolder);
    EXPECT_TRUE(t.tempDirOwn);
    EXPECT_EQ(t.helpFile, dir.folder() + u"bin/bexTU.Hlp");
    // home starts without these folders, so a file here means that the missing ones above it were
    // made too.
    EXPECT_TRUE(std::filesystem::exists(ToFsPath(t.iniPath))) << U16ToUtf8(c.folder);
  }
}

// An installed copy (bin/ with share/bexTU/ beside it) finds its help file there and keeps its
// settings in the configuration folder even when it may write its own folder (as root may).
TEST_F(StartupTest, InstalledCopyUsesItsDataFolderAndTheConfigurationFolder) {
  std::filesystem::create_directories(dir.path() / "usr/bin");
  // The data folder is looked for at ../share/bexTU from the program's folder, here from usr/bin
  // to usr/share/bexTU.
  std::filesystem::create_directories(dir.path() / "usr/share/bexTU");
  dir.Write("usr/share/bexTU/bexTU.Hlp", "<html></html>");
  FakePlatform installed;
  installed.programFolder = dir.folder() + u"usr/bin";
  installed.environment = {{u"XDG_CONFIG_HOME", dir.folder() + u"conf"}};
  AppState t{installed};
  InitProgram(t);
  EXPECT_EQ(t.helpFile, dir.folder() + u"usr/share/bexTU/bexTU.Hlp");
  EXPECT_EQ(t.iniPath, dir.folder() + u"conf/bexTU/bexTU.ini");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "usr/bin/bexTU.ini"));
}

// A copy in a bin/ folder without the installed data beside it is a build: all beside it.
TEST_F(StartupTest, CopyWithoutInstalledDataKeepsEverythingBesideIt) {
  std::filesystem::create_directories(dir.path() / "build/bin");
  FakePlatform built;
  built.programFolder = dir.folder() + u"build/bin";
  // The variable is set as for the installed copy, but with no build/share/bexTU it goes unused.
  built.environment = {{u"XDG_CONFIG_HOME", dir.folder() + u"conf"}};
  AppState t{built};
  InitProgram(t);
  EXPECT_EQ(t.helpFile, dir.folder() + u"build/bin/bexTU.Hlp");
  EXPECT_EQ(t.iniPath, dir.folder() + u"build/bin/bexTU.ini");
}

TEST_F(StartupTest, CommandLineNamingAnExistingLogBecomesThePendingLog) {
  std::u16string log = dir.Write("0601.log", "From a\r\n");
  fake.commandLine = log;
  // InitProgram splits the path after its last slash, which stays with the folder, and names the
  // document at once; the paging itself waits for Form_GotFocus.
  InitProgram(s);
  EXPECT_EQ(s.pendingDir, dir.folder());
  EXPECT_EQ(s.pendingName, u"0601.log");
  EXPECT_EQ(s.docName, u"0601.log");
}

TEST_F(StartupTest, CommandLineNamingNoFileIsIgnored) {
  fake.commandLine = dir.folder() + u"missing.log";
  InitProgram(s);
  EXPECT_TRUE(s.pendingName.empty());
  EXPECT_TRUE(s.pendingDir.empty());
  EXPECT_TRUE(fake.messages.empty());
  // A name without a file is told on the console, not in a message box, so the start goes on
  // without a stop.
  ASSERT_EQ(fake.consoleNotices.size(), 1u);
  EXPECT_NE(fake.consoleNotices[0].find(dir.folder() + u"missing.log"), std::u16string::npos);
}

TEST_F(StartupTest, FollowSwitchPagesTheLogAndFollowsIt) {
  const std::u16string log = dir.Write("0601.log", "From a\r\nbody\r\n");
  fake.commandLine = u"--follow " + log;
  InitProgram(s);
  s.frmArticle.Form_GotFocus();
  EXPECT_EQ(s.pageCount, 1);
  EXPECT_NE(s.follower, nullptr);
  EXPECT_EQ(fake.watchedPath, log);
  EXPECT_EQ(s.frmArticle.Caption, u"bexTU:UNIX-MAIL [0601.log] (追従中)");
  // Closing must also stop the file watch, or a later change to the log would reach a document
  // that is gone.
  CloseDocument(s);
  EXPECT_TRUE(fake.watchedPath.empty());

  // A file named by the whole text is that file, as "--help" is.
  TempDir cwd;
  // The folder holds no file named x, so reading the text as a switch and a path would find
  // nothing to page.
  cwd.Write("--follow x", "From a\r\n");
  const std::filesystem::path before = std::filesystem::current_path();
  // The working folder belongs to the whole process. It is put back as soon as the log is paged,
  // before the checks and before cwd is removed, so that later tests do not run in a deleted
  // folder.
  std::filesystem::current_path(cwd.path());
  FakePlatform plain;
  plain.programFolder = dir.folder();
  plain.commandLine = u"--follow x";
  AppState t{plain};
  InitProgram(t);
  t.frmArticle.Form_GotFocus();
  std::filesystem::current_path(before);
  EXPECT_EQ(t.docName, u"--follow x");
  EXPECT_EQ(t.pageCount, 1);
  EXPECT_EQ(t.follower, nullptr);
  CloseDocument(t);
}

TEST_F(StartupTest, TempEnvChoosesThePageFileFolder) {
  dir.Write("bexTU.ini", "[bexTU.Env]\r\ntempEnv=Yes\r\n");
  // The blanks around the value must go before anything is added to it: the result is /var/tmp/
  // and then the own folder's name.
  fake.environment[u"temp"] = u"  /var/tmp  ";
  InitProgram(s);
  EXPECT_EQ(s.tempDir, u"/var/tmp/" + OwnPageFolderName() + u"/");
  EXPECT_TRUE(s.tempDirOwn);
}

TEST_F(StartupTest, TempEnvWithoutAVariableFallsBackToTheProgramFolder) {
  dir.Write("bexTU.ini", "[bexTU.Env]\r\ntempEnv=Yes\r\n");
  InitProgram(s);
  EXPECT_EQ(s.tempDir, dir.folder());
}

TEST_F(StartupTest, TempEnvTriesTempThenTEMPThenTMPDIR) {
  dir.Write("bexTU.ini", "[bexTU.Env]\r\ntempEnv=Yes\r\n");
  // temp itself is unset and is passed over; TEMP then wins over TMPDIR, so /b is chosen though
  // both are there.
  fake.environment[u"TMPDIR"] = u"/c";
  fake.environment[u"TEMP"] = u"/b";
  InitProgram(s);
  EXPECT_EQ(s.tempDir, u"/b/" + OwnPageFolderName() + u"/");
}

// Where a copy that does not use its own folder keeps its page file: in the cache folder on disk,
// never in the runtime folder, which is memory; tempEnv still names a temp folder, and falls back
// to the same.
TEST_F(StartupTest, PageFilesOfACopyThatDoesNotUseItsFolderGoToTheCacheFolder) {
  TempDir home;
  std::filesystem::create_directories(home.path() / "conf/bexTU");
  struct Case {
    bool tempEnv;
    std::map<std::u16string, std::u16string> environment;
    std::u16string pageFolder;
  };
  // A value of blanks or one without a leading slash counts as unset, so cache gives way to HOME.
  // Outer blanks are cut and a slash at the end is not doubled: /c/ between blanks gives
  // /c/bexTU/, and HOME /h/ gives /h/.cache/bexTU/. In the last row tempEnv is on but no temp
  // variable is set, so the cache folder is used again.
  const Case cases[] = {
      {false,
       {{u"XDG_RUNTIME_DIR", u"/run/user/7"}, {u"XDG_CACHE_HOME", u"/c"}, {u"HOME", u"/h"}},
       u"/c/bexTU/"},
      {false, {{u"XDG_RUNTIME_DIR", u"/run/user/7"}, {u"HOME", u"/h"}}, u"/h/.cache/bexTU/"},
      {false, {{u"XDG_CACHE_HOME", u" /c/ "}, {u"HOME", u"/h"}}, u"/c/bexTU/"},
      {false, {{u"XDG_CACHE_HOME", u"cache"}, {u"HOME", u"/h"}}, u"/h/.cache/bexTU/"},
      {false, {{u"XDG_CACHE_HOME", u" "}, {u"HOME", u"/h/"}}, u"/h/.cache/bexTU/"},
      {true,
       {{u"XDG_CACHE_HOME", u"/c"}, {u"TMPDIR", u"/tmp"}},
       u"/tmp/" + OwnPageFolderName() + u"/"},
      {true, {{u"XDG_RUNTIME_DIR", u"/run/user/7"}, {u"XDG_CACHE_HOME", u"/c"}}, u"/c/bexTU/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U16ToUtf8(c.pageFolder));
    FakePlatform installed;
    installed.programFolder = dir.folder() + u"bin";
    installed.folderWritable = false;
    installed.environment = c.environment;
    // This has to follow the copy of the case's map, which would replace it. It leads InitProgram
    // to the settings file written just below, which carries the case's tempEnv.
    installed.environment[u"XDG_CONFIG_HOME"] = home.folder() + u"conf";
    home.Write("conf/bexTU/bexTU.ini",
               c.tempEnv ? "[bexTU.Env]\r\ntempEnv=Yes\r\n" : "[bexTU.Env]\r\ntempEnv=No\r\n");
    AppState t{installed};
    InitProgram(t);
    EXPECT_EQ(t.tempDir, c.pageFolder);
    EXPECT_TRUE(t.tempDirOwn);
  }
}

TEST_F(StartupTest, TheJournalLivesInTheStateFolderOrBesideACopyThatKeepsItsSettingsThere) {
  struct Case {
    bool besideIt;
    std::map<std::u16string, std::u16string> environment;
    std::u16string folder;  // empty: the program's folder
  };
  const Case cases[] = {
      {false, {{u"XDG_STATE_HOME", u"/s"}, {u"HOME", u"/h"}}, u"/s/bexTU/"},
      {false, {{u"XDG_STATE_HOME", u"state"}, {u"HOME", u"/h"}}, u"/h/.local/state/bexTU/"},
      {false, {{u"HOME", u"/h/"}}, u"/h/.local/state/bexTU/"},
      {true, {{u"XDG_STATE_HOME", u"/s"}, {u"HOME", u"/h"}}, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U16ToUtf8(c.folder));
    FakePlatform copy;
    copy.programFolder = dir.folder() + u"bin";
    // The copy that may write its own folder puts its settings file into bin, so the folder has to
    // exist.
    std::filesystem::create_directories(dir.path() / "bin");
    // In the last row XDG_STATE_HOME is set as well, yet a copy that may write its own folder
    // keeps the journal in bin/.
    copy.folderWritable = c.besideIt;
    copy.environment = c.environment;
    copy.environment[u"XDG_CONFIG_HOME"] = dir.folder() + u"conf";
    AppState t{copy};
    InitProgram(t);
    const Journal& journal = PageStoreOf(t).journal();
    EXPECT_EQ(journal.Folder(), c.besideIt ? dir.folder() + u"bin/" : c.folder);
    // A folder shared with the program is not the journal's own; the bexTU folder inside the state
    // folder is.
    EXPECT_EQ(journal.FolderOwn(), !c.besideIt);
  }
}

// A settings folder that may not be written no longer keeps a log from opening: the page file
// goes to the cache folder, in a folder of its own that only the user may enter.
TEST_F(StartupTest, ALogOpensWhenTheSettingsFolderIsReadOnly) {
  TempDir home;
  std::filesystem::create_directories(home.path() / "conf/bexTU");
  std::filesystem::create_directories(home.path() / "cache");
  home.Write("conf/bexTU/bexTU.ini", "[bexTU.Env]\r\ntempEnv=No\r\n");
  // Read and enter without write: the settings can be read, but no file can be made beside them.
  // Root is not held back by this, and for such a run the count of files further down still shows
  // that nothing was put there.
  std::filesystem::permissions(home.path() / "conf/bexTU", std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_exec);
  FakePlatform installed;
  installed.programFolder = dir.folder() + u"bin";
  installed.folderWritable = false;
  installed.environment = {{u"XDG_CONFIG_HOME", home.folder() + u"conf"},
                           {u"XDG_CACHE_HOME", home.folder() + u"cache"}};
  installed.commandLine = dir.Write("0601.log", "From a\r\nbody\r\nFrom b\r\nbody\r\n");
  AppState t{installed};
  InitProgram(t);
  t.frmArticle.Form_GotFocus();
  EXPECT_TRUE(installed.messages.empty()) << U16ToUtf8(installed.LastMessage());
  EXPECT_EQ(t.docState, DocState::Loaded);
  EXPECT_EQ(t.pageCount, 2);
  EXPECT_EQ(PageStoreOf(t).file().Path(), home.folder() + u"cache/bexTU/bexTU.$00");
  EXPECT_TRUE(std::filesystem::exists(home.path() / "cache/bexTU/bexTU.$00"));
  struct stat st {};
  ASSERT_EQ(stat((home.path() / "cache/bexTU").c_str(), &st), 0);
  // The mask keeps the permission bits and drops the file type; 0700 gives the owner everything
  // and others nothing.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Write permission comes back so that the temporary folder can be emptied and removed when the
  // test ends.
  std::filesystem::permissions(home.path() / "conf/bexTU", std::filesystem::perms::owner_all);
  // The one entry expected is bexTU.ini: no page file was left beside the settings.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path() / "conf/bexTU"),
                          std::filesystem::directory_iterator()),
            1);
  CloseDocument(t);
}

// Another user's files under every page-file name in a shared temp folder no longer keep a log
// from opening: the page file goes to a folder of the user's own inside it.
TEST_F(StartupTest, AnotherUsersFilesInASharedTempFolderLeaveALogOpening) {
  if (geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root";
  TempDir shared;
  // Everyone may write, and the sticky bit keeps users from removing each other's files, as in
  // /tmp.
  std::filesystem::permissions(shared.path(),
                               std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  // Takes the names bexTU.$00 to bexTU.$99; a one-digit number gets a leading 0, so 7 becomes $07.
  for (int i = 0; i < 100; ++i) {
    const std::string name = std::string("bexTU.$") + (i < 10 ? "0" : "") + std::to_string(i);
    shared.Write(name, "theirs");
    ASSERT_EQ(chown((shared.path() / name).c_str(), 4242, 4242), 0);
  }
  dir.Write("bexTU.ini", "[bexTU.Env]\r\ntempEnv=Yes\r\n");
  fake.environment[u"TMPDIR"] = shared.folder();
  fake.commandLine = dir.Write("0601.log", "From a\r\nbody\r\n");
  InitProgram(s);
  s.frmArticle.Form_GotFocus();
  EXPECT_TRUE(fake.messages.empty()) << U16ToUtf8(fake.LastMessage());
  EXPECT_EQ(s.pageCount, 1);
  // The name bexTU.$00 is free inside the own folder though it is taken one level up, so the
  // numbering starts again there.
  EXPECT_EQ(PageStoreOf(s).file().Path(), shared.folder() + OwnPageFolderName() + u"/bexTU.$00");
  EXPECT_EQ(ReadFileBytes(shared.path() / "bexTU.$00"), "theirs");
  CloseDocument(s);
  // Closing removes the page file but leaves the own folder in place, empty.
  EXPECT_TRUE(std::filesystem::is_empty(shared.path() / U16ToUtf8(OwnPageFolderName())));
}

// A name of the user's own folder that someone took first in the shared temp folder does not stop
// paging: the log opens from a fresh private folder, and closing it leaves the temp folder as it
// was.
TEST_F(StartupTest, ATakenOwnFolderInTheSharedTempFolderLeavesALogOpening) {
  TempDir shared;
  // A plain file under the folder's name keeps the folder from being made or entered.
  shared.Write(U16ToUtf8(OwnPageFolderName()), "theirs");
  dir.Write("bexTU.ini", "[bexTU.Env]\r\ntempEnv=Yes\r\n");
  fake.environment[u"TMPDIR"] = shared.folder();
  fake.commandLine = dir.Write("0601.log", "From a\r\nbody\r\n");
  InitProgram(s);
  s.frmArticle.Form_GotFocus();
  EXPECT_TRUE(fake.messages.empty()) << U16ToUtf8(fake.LastMessage());
  EXPECT_EQ(s.pageCount, 1);
  EXPECT_TRUE(
      PageStoreOf(s).file().Path().starts_with(shared.folder() + OwnPageFolderName() + u"-"));
  CloseDocument(s);
  // The one entry left is the plain file, so the fresh folder went with its page file, unlike the
  // own folder with the fixed name, which stays after closing.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared.path()),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_EQ(ReadFileBytes(shared.path() / U16ToUtf8(OwnPageFolderName())), "theirs");
}

TEST_F(StartupTest, TempEnvOffIgnoresTheVariable) {
  // No settings file is written here, so the built-in tempEnv applies, which is off.
  fake.environment[u"temp"] = u"/var/tmp";
  InitProgram(s);
  EXPECT_EQ(s.tempDir, dir.folder());
}

TEST_F(StartupTest, DefaultEditModeDecidesWhetherTheArticleIsLockedAfterEveryReset) {
  dir.Write("bexTU.ini", "[bexTU.Env]\r\ndefaultEditMode=Yes\r\n");
  InitProgram(s);
  EXPECT_EQ(s.editEnabled, -1);
  EXPECT_FALSE(s.frmArticle.Article.Locked);
  // The new setting takes effect at the next CloseDocument, which carries it to editEnabled, where
  // -1 is on and 0 is off, and locks the box to match.
  s.settings.defaultEditMode = 0;
  CloseDocument(s);
  EXPECT_EQ(s.editEnabled, 0);
  EXPECT_TRUE(s.frmArticle.Article.Locked);
}

TEST_F(StartupTest, CloseDocumentEmptiesTheDocumentButKeepsItsFolder) {
  InitProgram(s);
  // These values are unlike an empty document's and are set by hand without paging, so that a
  // field CloseDocument passed over would show.
  s.docDir = u"/logs/";
  s.docName = u"a.log";
  s.pendingName = u"b.log";
  s.docState = DocState::Changed;
  s.currentPage = 7;
  s.displayMode = DisplayMode::HeaderList;
  s.settings.defaultEditMode = -1;
  s.frmArticle.Article.Enabled = true;
  s.frmArticle.txtTitle.Visible = true;
  s.frmArticle.Article.SetText(u"text");
  CloseDocument(s);
  EXPECT_EQ(s.docDir, u"/logs/");
  EXPECT_TRUE(s.docName.empty());
  EXPECT_TRUE(s.pendingName.empty());
  EXPECT_EQ(s.docState, DocState::None);
  EXPECT_EQ(s.pageEdited, PendingChange::None);
  EXPECT_EQ(s.currentPage, 0);
  EXPECT_EQ(s.displayMode, DisplayMode::Article);
  // With -1 UpdatePageInfo looks up no header entry; 0 would stand for a list that starts at the
  // first page.
  EXPECT_EQ(s.headerViewTop, -1);
  EXPECT_EQ(s.lastPage, -1);
  EXPECT_TRUE(s.frmArticle.Article.Text().empty());
  EXPECT_FALSE(s.frmArticle.Article.Enabled);
  EXPECT_TRUE(s.frmArticle.Article.Visible);
  EXPECT_FALSE(s.frmArticle.txtTitle.Visible);
}

// The saved settings, then the window they should give, in twips. newWindowSize 0 centres the
// window and -1 uses the saved top and left.
struct WindowCase {
  int16_t width, height, top, left, newWindowSize;
  int32_t wantWidth, wantHeight, wantTop, wantLeft;
};

TEST_F(StartupTest, TheTitleTimerSizesAndPlacesTheMainWindow) {
  // Screen 19200 x 14400 twips.
  const WindowCase cases[] = {
      {8000, 6800, 0, 0, 0, 8000, 6800, (14400 - 6800) / 2, (19200 - 8000) / 2},
      {30000, 20000, 0, 0, 0, 19200, 14400, 0, 0},
      {8000, 6800, -300, 100, -1, 8000, 6800, 0, 100},
      {8000, 6800, 500, 15000, -1, 8000, 6800, 500, 19200 - 8000},
      {8000, 6800, 10000, -5, -1, 8000, 6800, 14400 - 6800, 0},
  };
  // A size larger than the screen is cut to it, 30000 x 20000 to 19200 x 14400. Centring 8000 x
  // 6800 gives left 5600 and top 3800. A saved place is moved until the whole window fits: left
  // 15000 + 8000 would pass 19200, so left becomes 11200; top 10000 becomes 7600 in the same way;
  // negative values become 0.
  for (const auto& c : cases) {
    TempDir d;
    FakePlatform f;
    f.programFolder = Utf8ToU16(d.path().string());
    AppState a{f};
    // Loading goes first because it would overwrite the settings below. The timer must not load
    // them again, or the width of 30000 would be back at the built-in 8000.
    InitProgram(a);
    a.settings.windowWidth = c.width;
    a.settings.windowHeight = c.height;
    a.settings.windowTop = c.top;
    a.settings.windowLeft = c.left;
    a.settings.newWindowSize = c.newWindowSize;
    a.frmTitle = std::make_unique<FrmTitle>(a);
    EnsureLoaded(*a.frmTitle);
    a.frmTitle->Form_Activate();
    a.frmTitle->timShowTitle_Timer();
    EXPECT_EQ(a.frmArticle.Width, c.wantWidth);
    EXPECT_EQ(a.frmArticle.Height, c.wantHeight);
    EXPECT_EQ(a.frmArticle.Top, c.wantTop);
    EXPECT_EQ(a.frmArticle.Left, c.wantLeft);
    EXPECT_TRUE(a.frmArticle.Visible);
    EXPECT_FALSE(a.frmTitle->Visible);
    // An interval of 0 stops the timer, so the start is not run a second time.
    EXPECT_EQ(a.frmTitle->timShowTitle.Interval, 0);
  }
}

TEST_F(StartupTest, TheSplashWindowIsCentredAndItsTimerRunsTheStartUpOnce) {
  s.frmTitle = std::make_unique<FrmTitle>(s);
  FrmTitle& t = *s.frmTitle;
  EnsureLoaded(t);
  EXPECT_TRUE(t.Visible);
  EXPECT_EQ(t.lblVersion.Caption, u"bexTU Version 2.03");
  EXPECT_EQ(t.Width, t.imgTitle.Width);
  EXPECT_EQ(t.Height, t.imgTitle.Height);
  EXPECT_EQ(t.Left, (fake.screenWidth - t.Width) / 2);
  // One line's height above the image's lower edge puts the notice on the bottom line.
  EXPECT_EQ(t.lblCopyright.Top, t.imgTitle.Height - fake.lineHeight);
  EXPECT_EQ(t.timShowTitle.Interval, 0);
  t.Form_Activate();
  // The timer stays off until the window is activated. The test calls its handler directly, so it
  // does not wait for the interval to pass.
  EXPECT_EQ(t.timShowTitle.Interval, 1000);
  t.timShowTitle_Timer();
  // InitProgram is not called by this test, so the path here and the file on disk come from the
  // timer's handler.
  EXPECT_FALSE(s.iniPath.empty());
  EXPECT_TRUE(std::filesystem::exists(Ini()));
}

TEST_F(StartupTest, GotFocusPagesThePendingLogOnceThroughThePagingDialog) {
  // The log is written in CP932, as bytes on disk. Each of its three lines that begin with From
  // starts a page, and the check of the box's text shows the first one decoded again.
  std::string log = EncodeCp932(
      u"From a@example.jp\r\n本文一\r\nFrom b@example.jp\r\n本文二\r\nFrom c\r\n本文三\r\n");
  fake.commandLine = dir.Write("0601.log", log);
  InitProgram(s);
  s.frmArticle.Form_GotFocus();
  ASSERT_EQ(fake.modalForms.size(), 1u);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(s.pageCount, 3);
  EXPECT_EQ(s.frmArticle.lblPageInfo.Caption, u"1/3");
  EXPECT_EQ(s.frmArticle.Article.Text(), u"From a@example.jp\r\n本文一\r\n");
  EXPECT_TRUE(s.frmArticle.Article.Enabled);
  EXPECT_EQ(s.frmArticle.Caption, u"bexTU:UNIX-MAIL [0601.log]");
  EXPECT_EQ(s.frmReadLog, nullptr);
  // The first call used up the pending log, so a later return of the focus does not page it again
  // over the open document.
  s.frmArticle.Form_GotFocus();
  EXPECT_EQ(fake.modalForms.size(), 1u);
}

TEST_F(StartupTest, GotFocusWithoutAPendingLogDoesNothing) {
  InitProgram(s);
  s.frmArticle.Form_GotFocus();
  EXPECT_TRUE(fake.modalForms.empty());
}

}  // namespace
}  // namespace bextu
