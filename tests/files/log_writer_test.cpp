#include "files/log_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "files_fixture.h"
#include "support/file_checks.h"
#include "support/file_size_limit.h"

namespace bextu {
namespace {

namespace fs = std::filesystem;

struct BackupCase {
  std::u16string path;
  std::optional<std::u16string> backup;
};

// The extension starts at the first dot among the last four characters, so A.B.C loses "B.C" and
// gives A.BAK. A closing dot leaves an empty extension and LOGS is one character too long, so
// neither path has a backup name.
TEST(BackupName, ReplacesAnExtensionOfOneToThreeCharacters) {
  const BackupCase cases[] = {
      {u"/logs/0501.LOG", u"/logs/0501.BAK"},
      {u"/logs/0501.lo", u"/logs/0501.BAK"},
      {u"/logs/0501.l", u"/logs/0501.BAK"},
      {u"/logs/A.B.C", u"/logs/A.BAK"},
      {u"/logs/a.log.", std::nullopt},
      {u"/logs/0501.LOGS", std::nullopt},
      {u"/logs/0501", std::nullopt},
      {u".ab", u".BAK"},
      {u"ab", std::nullopt},
      {u"", std::nullopt},
      {u"/logs/a.BAK", u"/logs/a.BAK"},
      // A dot in a folder's name is no extension of the file.
      {u"/x/a.b/c", std::nullopt},
      {u"/x/a.b/cd", std::nullopt},
  };
  for (const BackupCase& c : cases) {
    EXPECT_EQ(BackupName(c.path), c.backup) << U16ToUtf8(c.path);
  }
}

// CP932 text, bytes that are no CP932 (a lone lead byte at a line end, undefined bytes) and
// blank lines.
constexpr std::string_view kLog =
    "From a\r\n\x93\xfa\x96\x7b\x8c\xea\r\n\r\nabc\x82\r\n"
    "From b\r\n\x80\xa0\xfd\xfe\xff\r\n"
    "From c\r\nlast\r\n";

TEST_F(FilesTest, ALogSavedUnchangedIsByteIdentical) {
  Open("a.log", kLog);
  ASSERT_EQ(s.pageCount, 3);
  EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
  EXPECT_EQ(Bytes("b.log"), kLog);
  Clip(1);
  EXPECT_EQ(SaveLog(s, Path("c.log")), u"OK");
  EXPECT_EQ(Bytes("c.log"), kLog) << "a saved log holds no clip marks";
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(platform.pointers.back(), MousePointer::Default);
}

TEST_F(FilesTest, SaveWritesBackAPendingEdit) {
  Open("a.log", Mailbox(1, 2));
  // The new text sits in the text box while the stored page still holds "body 1", so the save has
  // to store it before it reads the pages.
  s.editEnabled = -1;
  s.frmArticle.Article.SetText(u"From 1\r\nedited\r\n");
  EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
  EXPECT_EQ(Bytes("b.log"), "From 1\r\nedited\r\nFrom 2\r\nbody 2\r\n");
}

TEST_F(FilesTest, SavingOverTheLogKeepsItsOldContentsAsTheBackup) {
  Open("a.log", Mailbox(1, 2));
  logs.Write("a.BAK", "an older backup");
  // Removing article 1 makes new and old contents differ, so the checks can tell the saved log
  // (article 2) from the backup (articles 1 and 2).
  int16_t p = 0;
  ASSERT_EQ(RemovePage(s, p), 0);
  EXPECT_EQ(SaveLog(s, Path("a.log")), u"OK");
  EXPECT_EQ(Bytes("a.log"), Mailbox(2, 1));
  EXPECT_EQ(Bytes("a.BAK"), Mailbox(1, 2));
  EXPECT_EQ(Names(), (std::set<std::string>{"a.BAK", "a.log"}));
}

TEST_F(FilesTest, WithoutTheBackupOptionTheOldFileIsReplaced) {
  Open("a.log", Mailbox(1, 2));
  s.settings.logBackUp = 0;
  logs.Write("b.log", "old");
  EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
  EXPECT_EQ(Bytes("b.log"), Mailbox(1, 2));
  EXPECT_EQ(Names(), (std::set<std::string>{"a.log", "b.log"}));
}

TEST_F(FilesTest, ALogReachedThroughALinkIsSavedToItsFileWithItsPermissions) {
  Open("a.log", Mailbox(1, 1));
  fs::create_directory(FsPath("real"));
  logs.Write("real/b.log", "old");
  // A newly created file would hardly get mode 0604 by itself, so finding it afterwards shows that
  // it was carried over from the old file.
  ASSERT_EQ(chmod(FsPath("real/b.log").c_str(), 0604), 0);
  fs::create_symlink("real/b.log", FsPath("b.log"));
  EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
  EXPECT_TRUE(fs::is_symlink(FsPath("b.log")));
  EXPECT_EQ(Bytes("real/b.log"), Mailbox(1, 1));
  // The backup is named after the path given, so it lands beside the link and not in the folder
  // "real".
  EXPECT_EQ(Bytes("b.BAK"), "old");
  struct stat st {};
  ASSERT_EQ(stat(FsPath("real/b.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
}

// Each way a save can fail: the message naming the file, "NG", the old file as it was, no file
// left over, docState kept.
TEST_F(FilesTest, AFailedSaveLeavesTheOldFileAndTellsTheUser) {
  struct FailCase {
    const char* name;
    std::function<void()> prepare;
  };
  // After the two naming cases come a folder in the backup's place, a folder as the target, a link
  // to a file that does not exist and a path in a folder that does not exist.
  const FailCase cases[] = {
      {"LOGFILE", [&] { logs.Write("LOGFILE", "old"); }},  // no backup name
      {"x.BAK", [&] { logs.Write("x.BAK", "old"); }},      // its own backup name
      {"y.log", [&] { logs.Write("y.log", "old"), fs::create_directory(FsPath("y.BAK")); }},
      {"dir.log", [&] { fs::create_directory(FsPath("dir.log")); }},
      {"link.log", [&] { fs::create_symlink("gone.log", FsPath("link.log")); }},
      {"none/z.log", [] {}},
  };
  Open("a.log", Mailbox(1, 2));
  s.docState = DocState::Changed;
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    // Taken after prepare and anew in each round, as the files of earlier cases stay in the
    // folder. For a folder or a dangling link Bytes gives an empty string, so there the names
    // carry the check.
    const std::set<std::string> before = Names();
    const std::string old = Bytes(c.name);
    platform.messages.clear();
    EXPECT_EQ(SaveLog(s, Path(c.name)), u"NG");
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, Path(c.name) + u"の保存に失敗しました。");
    EXPECT_EQ(platform.messages[0].icon, Icon::Exclamation);
    EXPECT_EQ(platform.messages[0].title, u"bexTU:メッセージ");
    EXPECT_EQ(Bytes(c.name), old);
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(s.docState, DocState::Changed);
    EXPECT_EQ(platform.pointers.back(), MousePointer::Default);
  }
}

// A FIFO at the name of a save or an append is refused at once with the command's message.
TEST_F(FilesTest, ASaveOrAppendOntoAFifoIsRefusedAtOnce) {
  Open("a.log", Mailbox(1, 2));
  Clip(1);
  ASSERT_EQ(mkfifo(FsPath("fifo.log").c_str(), 0600), 0);
  for (const bool append : {false, true}) {
    for (const int16_t backup : {int16_t{-1}, int16_t{0}}) {
      SCOPED_TRACE(std::to_string(append) + " " + std::to_string(backup));
      s.settings.logBackUp = backup;
      const int told = WithinSeconds([&] {
        const std::u16string result =
            append ? SaveClippedPages(s, Path("fifo.log")) : SaveLog(s, Path("fifo.log"));
        return result == u"NG" &&
                       platform.LastMessage() == Path("fifo.log") + u"の保存に失敗しました。"
                   ? 0
                   : 1;
      });
      EXPECT_EQ(told, 0);
      EXPECT_TRUE(S_ISFIFO(Stat(FsPath("fifo.log")).st_mode));
      EXPECT_EQ(Names(), (std::set<std::string>{"a.log", "fifo.log"}));
    }
  }
}

TEST_F(FilesTest, ASaveOntoAFullDiskKeepsTheOldFileAndItsBackup) {
  Open("a.log", Mailbox(1, 300));
  logs.Write("b.log", "old");
  logs.Write("b.BAK", "older");
  // The limit plays the full disk: the 300 articles take 5784 bytes, so the write breaks off part
  // way. As the older backup must survive too, it may be replaced only once the new file is
  // complete.
  const int result = UnderFileSizeLimit(1000, [&] {
    const bool failed = SaveLog(s, Path("b.log")) == u"NG" &&
                        platform.LastMessage() == Path("b.log") + u"の保存に失敗しました。";
    return failed ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Bytes("b.log"), "old");
  EXPECT_EQ(Bytes("b.BAK"), "older");
  EXPECT_EQ(Names(), (std::set<std::string>{"a.log", "b.BAK", "b.log"}));
}

TEST_F(FilesTest, ASaveIntoAReadOnlyFolderFails) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  Open("a.log", Mailbox(1, 1));
  fs::create_directory(FsPath("ro"));
  logs.Write("ro/b.log", "old");
  // The old file's own mode is left alone; the folder's mode forbids creating or renaming entries,
  // which replacing the file needs.
  ASSERT_EQ(chmod(FsPath("ro").c_str(), 0555), 0);
  EXPECT_EQ(SaveLog(s, Path("ro/b.log")), u"NG");
  chmod(FsPath("ro").c_str(), 0755);
  EXPECT_EQ(Bytes("ro/b.log"), "old");
}

TEST_F(FilesTest, ClippedPagesAreAppendedInPageOrder) {
  Open("a.log", Mailbox(1, 4));
  // Positions 3 and 1 hold articles 4 and 2, clipped in reverse, yet article 2 comes first in the
  // file. Saving does not clear the clips, so the second call appends the same two pages again.
  Clip(3);
  Clip(1);
  EXPECT_EQ(SaveClippedPages(s, Path("clips.log")), u"OK");
  const std::string once = Mailbox(2, 1) + Mailbox(4, 1);
  EXPECT_EQ(Bytes("clips.log"), once);
  EXPECT_EQ(SaveClippedPages(s, Path("clips.log")), u"OK");
  EXPECT_EQ(Bytes("clips.log"), once + once);
  EXPECT_TRUE(platform.messages.empty());
}

// Each line gets CR LF, also a page's last line that the edit left without one.
TEST_F(FilesTest, AppendedLinesEachEndInCrLf) {
  Open("a.log", Mailbox(1, 2));
  logs.Write("clips.log", "kept\r\n");
  s.editEnabled = -1;
  s.frmArticle.Article.SetText(u"From 1\r\n\u65e5\u672c");
  // These three fields give the shown page a clip that is not stored yet, unlike Clip, which goes
  // through SetMark. The append must pick up both this mark and the edited text.
  s.shownClip = ClipMark::Clipped;
  s.clipChanged = PendingChange::Unwritten;
  ++s.clipCount;
  EXPECT_EQ(SaveClippedPages(s, Path("clips.log")), u"OK");
  EXPECT_EQ(Bytes("clips.log"), "kept\r\nFrom 1\r\n\x93\xfa\x96\x7b\r\n");
}

TEST_F(FilesTest, AFailedAppendLeavesTheFileAsItWas) {
  Open("a.log", Mailbox(1, 300));
  // With every page clipped the file would grow to 5790 bytes, 6 kept and 5784 new, and so runs
  // into the limit.
  for (int p = 0; p < 300; ++p) Clip(p);
  logs.Write("clips.log", "kept\r\n");
  const int result = UnderFileSizeLimit(
      1000, [&] { return SaveClippedPages(s, Path("clips.log")) == u"NG" ? 0 : 1; });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Bytes("clips.log"), "kept\r\n");
  const int created = UnderFileSizeLimit(
      1000, [&] { return SaveClippedPages(s, Path("new.log")) == u"NG" ? 0 : 1; });
  EXPECT_EQ(created, 0);
  EXPECT_EQ(Names(), (std::set<std::string>{"a.log", "clips.log"})) << "no new or temporary file";

  fs::create_directory(FsPath("dir.log"));
  EXPECT_EQ(SaveClippedPages(s, Path("dir.log")), u"NG");
  EXPECT_EQ(platform.LastMessage(), Path("dir.log") + u"の保存に失敗しました。");
}

// Lines under CP932's second codes (NEC's 纊 ED40, ≒ 8790, ￢ EEF9 beside FA5C, 81E0, 81CA that
// encoding writes) and bytes that are no character.
constexpr std::string_view kTwoCodes =
    "From a\r\n\xed\x40\x87\x90\xee\xf9\r\n\xed\x40\r\nold\r\n\xfa\x5c\r\n"
    "From b\r\nplain\r\n"
    "From c\r\n\xed\x40\r\nabc\x82\r\n\x80\xfd\r\n";

TEST_F(FilesTest, AppendedPagesAreTheBytesASaveWrites) {
  Open("a.log", kTwoCodes);
  ASSERT_EQ(s.pageCount, 3);
  Clip(0);
  Clip(2);
  EXPECT_EQ(SaveClippedPages(s, Path("clips.log")), u"OK");
  const std::string_view b = kTwoCodes.substr(kTwoCodes.find("From b"));
  const std::string clipped = std::string(kTwoCodes.substr(0, kTwoCodes.size() - b.size())) +
                              std::string(b.substr(b.find("From c")));
  EXPECT_EQ(Bytes("clips.log"), clipped);
  EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
  EXPECT_EQ(Bytes("b.log"), kTwoCodes);
}

// An edit of the first page changes one line; the untouched lines, two of them the same
// character under its two codes, keep their bytes in the saved and in the appended file.
TEST_F(FilesTest, AnEditKeepsTheCodesOfTheLinesItLeft) {
  Open("a.log", kTwoCodes);
  s.editEnabled = -1;
  s.frmArticle.Article.SetText(u"From a\r\n\u7e8a\u2252\uffe2\r\n\u7e8a\r\nnew\r\n\u7e8a\r\n");
  EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
  const std::string page = "From a\r\n\xed\x40\x87\x90\xee\xf9\r\n\xed\x40\r\nnew\r\n\xfa\x5c\r\n";
  const std::string_view rest = kTwoCodes.substr(kTwoCodes.find("From b"));
  EXPECT_EQ(Bytes("b.log"), page + std::string(rest));
  Clip(0);
  EXPECT_EQ(SaveClippedPages(s, Path("clips.log")), u"OK");
  EXPECT_EQ(Bytes("clips.log"), page);
}

// An edited line beside an untouched line of the same character under its other code: the
// untouched one keeps its own code, on the page and on a page that the edit split off.
TEST_F(FilesTest, AnUntouchedLineBesideAnEditedOneKeepsItsCode) {
  const std::string nec = "\xed\x40\r\n";
  const std::string ibm = "\xfa\x5c\r\n";
  struct Case {
    const char* what;
    std::string log;
    std::u16string edited;
    std::string saved;
  };
  const Case cases[] = {
      {"NEC edited", "From a\r\n" + nec + ibm, u"From a\r\n\u7e8ax\r\n\u7e8a\r\n",
       "From a\r\n\xfa\x5cx\r\n" + ibm},
      {"IBM edited", "From a\r\n" + ibm + nec, u"From a\r\n\u7e8ax\r\n\u7e8a\r\n",
       "From a\r\n\xfa\x5cx\r\n" + nec},
      {"IBM edited, NEC split off", "From a\r\n" + ibm + nec,
       u"From a\r\n\u7e8ax\r\nFrom b\r\n\u7e8a\r\n", "From a\r\n\xfa\x5cx\r\nFrom b\r\n" + nec},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseDocument(s);
    Open("a.log", c.log);
    s.editEnabled = -1;
    s.frmArticle.Article.SetText(c.edited);
    EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
    EXPECT_EQ(Bytes("b.log"), c.saved);
  }
}

// The append writes the old contents and the new lines beside the file and renames them over it,
// as a save does: a link stays a link, the permissions stay, and nothing else is left.
TEST_F(FilesTest, AnAppendReplacesTheFileWhole) {
  Open("a.log", Mailbox(1, 2));
  Clip(1);
  fs::create_directory(FsPath("real"));
  logs.Write("real/clips.log", "old\r\n");
  ASSERT_EQ(chmod(FsPath("real/clips.log").c_str(), 0604), 0);
  fs::create_symlink("real/clips.log", FsPath("clips.log"));
  EXPECT_EQ(SaveClippedPages(s, Path("clips.log")), u"OK");
  EXPECT_TRUE(fs::is_symlink(FsPath("clips.log")));
  EXPECT_EQ(Bytes("real/clips.log"), "old\r\n" + Mailbox(2, 1));
  struct stat st {};
  ASSERT_EQ(stat(FsPath("real/clips.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  // Names lists just the log folder, so a file left beside the real one would not show there; the
  // target's folder is listed on its own.
  std::set<std::string> real;
  for (const auto& e : fs::directory_iterator(FsPath("real"))) real.insert(e.path().filename());
  EXPECT_EQ(real, (std::set<std::string>{"clips.log"}));

  EXPECT_EQ(SaveClippedPages(s, Path("new.log")), u"OK");
  EXPECT_EQ(Bytes("new.log"), Mailbox(2, 1));
  EXPECT_EQ(Names(), (std::set<std::string>{"a.log", "clips.log", "new.log", "real"}));
}

// Which way an append goes: a replacement where the file can be replaced; in place, as the
// shell's >> does, where its folder keeps it from being replaced (another user's file that the
// user may write in a sticky shared folder, a folder the user cannot write) or where it has other
// hard links, which all see the lines.
TEST_F(FilesTest, AnAppendGoesInPlaceWhereTheFileCannotBeReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  Open("a.log", Mailbox(1, 2));
  Clip(1);
  struct WayCase {
    const char* name;
    mode_t folderMode;
    bool otherUser;
    bool hardLink;
    bool inPlace;
  };
  const WayCase cases[] = {
      {"the user's file in the user's folder", 0755, false, false, false},
      {"another user's file in a sticky folder", 01777, true, false, true},
      {"a file in a folder the user cannot write", 0555, true, false, true},
      {"a file with another hard link", 0755, false, true, true},
  };
  int n = 0;
  for (const WayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = "d" + std::to_string(n++);
    fs::create_directory(FsPath(folder));
    ASSERT_EQ(chmod(FsPath(folder).c_str(), c.folderMode), 0);
    const std::string name = folder + "/clips.log";
    logs.Write(name, "old\r\n");
    ASSERT_EQ(chmod(FsPath(name).c_str(), 0666), 0);
    std::set<std::string> names{"clips.log"};
    if (c.hardLink) {
      fs::create_hard_link(FsPath(name), FsPath(folder + "/other.log"));
      names.insert("other.log");
    }
    const ino_t before = Stat(FsPath(name)).st_ino;
    const auto append = [&] { return SaveClippedPages(s, Path(name)) == u"OK" ? 0 : 1; };
    EXPECT_EQ(c.otherUser ? AsUser(65534, 65534, {}, append) : append(), 0);
    EXPECT_EQ(Bytes(name), "old\r\n" + Mailbox(2, 1));
    EXPECT_EQ(Stat(FsPath(name)).st_ino == before, c.inPlace);
    EXPECT_EQ(bextu::Names(FsPath(folder)), names);
    if (c.hardLink) {
      EXPECT_EQ(Bytes(folder + "/other.log"), Bytes(name));
    }
  }
}

// An append in place that cannot be written whole is cut back to what the file held.
TEST_F(FilesTest, AFailedAppendInPlaceIsCutBack) {
  Open("a.log", Mailbox(1, 300));
  for (int p = 0; p < 300; ++p) Clip(p);
  logs.Write("clips.log", "kept\r\n");
  fs::create_hard_link(FsPath("clips.log"), FsPath("other.log"));
  const int result = UnderFileSizeLimit(
      1000, [&] { return SaveClippedPages(s, Path("clips.log")) == u"NG" ? 0 : 1; });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Bytes("clips.log"), "kept\r\n");
  EXPECT_EQ(Stat(FsPath("clips.log")).st_nlink, 2u);
  EXPECT_EQ(Names(), (std::set<std::string>{"a.log", "clips.log", "other.log"}));
}

// A save over another user's log in a sticky shared folder cannot be made: it fails with its
// message and makes nothing there, least of all hard links of that log that the user could not
// remove again.
TEST_F(FilesTest, ASaveOverAnotherUsersLogInAStickyFolderLeavesNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  Open("a.log", Mailbox(1, 2));
  fs::create_directory(FsPath("shared"));
  ASSERT_EQ(chmod(FsPath("shared").c_str(), 01777), 0);
  logs.Write("shared/x.log", "theirs\r\n");
  ASSERT_EQ(chmod(FsPath("shared/x.log").c_str(), 0666), 0);
  for (const int16_t backup : {int16_t{-1}, int16_t{0}, int16_t{-1}}) {
    s.settings.logBackUp = backup;
    EXPECT_EQ(AsUser(65534, 65534, {},
                     [&] {
                       return SaveLog(s, Path("shared/x.log")) == u"NG" &&
                                      platform.LastMessage() ==
                                          Path("shared/x.log") + u"の保存に失敗しました。"
                                  ? 0
                                  : 1;
                     }),
              0);
  }
  EXPECT_EQ(Bytes("shared/x.log"), "theirs\r\n");
  EXPECT_EQ(Stat(FsPath("shared/x.log")).st_nlink, 1u);
  EXPECT_EQ(bextu::Names(FsPath("shared")), std::set<std::string>{"x.log"});
}

// A page of one line of several MiB goes to the file in pieces and arrives whole.
TEST_F(FilesTest, ALongPageIsSavedAndAppendedWhole) {
  std::string line(3 << 20, 'x');
  // The step is odd, so the two-byte characters start at even and odd offsets in turn: 0, 4099,
  // 8198. Two bytes replace two, so the line keeps its 3145728 bytes.
  for (size_t i = 0; i < line.size(); i += 4099) line.replace(i, 2, "\x82\xa0");
  const std::string log = "From a\r\n" + line + "\r\nFrom b\r\nlast\r\n";
  Open("a.log", log);
  EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
  EXPECT_EQ(Bytes("b.log"), log);
  for (int p = 0; p < s.pageCount; ++p) Clip(p);
  logs.Write("clips.log", "kept\r\n");
  EXPECT_EQ(SaveClippedPages(s, Path("clips.log")), u"OK");
  EXPECT_EQ(Bytes("clips.log"), "kept\r\n" + log);
}

}  // namespace
}  // namespace bextu
