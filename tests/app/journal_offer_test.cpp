// The offer at start: each journal that a dead run left is offered, newest first; Yes rebuilds
// it in place of the command line's log, No asks once more before anything is deleted.
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/journal_offer.h"
#include "edit/commit_edit.h"
#include "files/files_fixture.h"
#include "files/journal_recovery.h"
#include "paging/document_journal.h"
#include "support/file_size_limit.h"

namespace bextu {
namespace {

class JournalOfferTest : public FilesTest {
 protected:
  JournalOfferTest() { SetJournalFolder(s, journals.folder(), true); }

  // Leaves in the journal folder what a run killed after editing `log`'s first page leaves,
  // written `age` seconds ago.
  std::u16string LeaveJournal(const std::string& log, const std::string& name, int age) {
    NextRun run(logs, log);
    const std::string bytes = run.Edit();
    const std::u16string path = journals.Write(name, bytes);
    const struct timespec times[2] = {{time(nullptr) - age, 0}, {time(nullptr) - age, 0}};
    EXPECT_EQ(utimensat(AT_FDCWD, ToFsPath(path).c_str(), times, 0), 0);
    return path;
  }

  // Another run on the log `log` of `logs`, its journal in a folder of its own.
  struct NextRun {
    NextRun(TempDir& logs, const std::string& log) {
      SetDefaultSettings(s);
      CloseDocument(s);
      s.tempDir = temp.folder();
      SetJournalFolder(s, journals.folder(), true);
      logs.Write(log, Mailbox(1, 3));
      SplitPath(s, logs.folder() + Utf8ToU16(log));
      EXPECT_EQ(PageLogFile(s, s.splitDir, s.splitName), 0);
    }
    ~NextRun() { ResetPageStore(s); }
    // Edits the first page in place and gives the journal's bytes.
    std::string Edit() {
      s.editEnabled = -1;
      s.frmArticle.Article.UserEdit(u"From 1\r\nedited\r\n", 0, 0);
      CommitEdit(s);
      EXPECT_EQ(PageStoreOf(s).journal().Sync(), 0);
      return ReadFileBytes(ToFsPath(PageStoreOf(s).journal().Path()));
    }
    FakePlatform platform;
    TempDir temp;
    TempDir journals;
    AppState s{platform};
  };

  bool Exists(const std::u16string& path) { return std::filesystem::exists(ToFsPath(path)); }

  TempDir journals;
};

TEST_F(JournalOfferTest, YesRebuildsTheNewestInPlaceOfTheCommandLinesLog) {
  const std::u16string older = LeaveJournal("a.log", "bexTU-1-0.journal", 60);
  const std::u16string newer = LeaveJournal("b.log", "bexTU-2-0.journal", 10);
  struct stat st {};
  ASSERT_EQ(stat(ToFsPath(newer).c_str(), &st), 0);
  const int64_t written = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  s.pendingDir = logs.folder();
  s.pendingName = u"c.log";
  platform.answers = {Answer::Yes};
  OfferJournals(s);

  ASSERT_EQ(platform.messages.size(), 1u);
  const ShownMessage& offer = platform.messages[0];
  EXPECT_EQ(offer.text, JournalOfferText(Path("b.log"), written));
  EXPECT_TRUE(offer.text.starts_with(u"前回、保存されずに終了した編集があります。\n" +
                                     Path("b.log") + u"（"));
  EXPECT_TRUE(offer.text.ends_with(u"）\n復元しますか？"));
  EXPECT_EQ(offer.buttons, Buttons::YesNo);
  EXPECT_EQ(offer.icon, Icon::None);
  EXPECT_EQ(offer.title, u"bexTU");

  EXPECT_EQ(s.docName, u"b.log");
  EXPECT_EQ(s.docState, DocState::Changed);
  EXPECT_EQ(TextAt(0), u"From 1\r\nedited\r\n");
  EXPECT_TRUE(s.pendingName.empty()) << "the command line's log is not paged";
  EXPECT_FALSE(Exists(newer));
  EXPECT_TRUE(Exists(older)) << "the others wait for the next start";

  platform.answers = {Answer::Yes};
  OfferJournals(s);
  EXPECT_EQ(platform.messages.size(), 1u) << "once per run";
}

// The dead run's journal goes only once this run's own journal holds the rebuilt edits: with a
// full disk (the file-size limit) it is the only copy on the disk, and waits for the next start.
TEST_F(JournalOfferTest, YesRemovesTheDeadRunsJournalOnlyOnceThisRunsJournalHoldsItsEdits) {
  // A box's text that the journal holds and the page file never does: only the journal outgrows
  // the small limit.
  const std::u16string typed = u"From 1\r\n" + std::u16string(200000, u'x') + u"\r\n";
  std::string bytes;
  {
    NextRun run(logs, "a.log");
    run.s.editEnabled = -1;
    run.s.frmArticle.Article.UserEdit(typed, 0, 0);
    ASSERT_EQ(PageStoreOf(run.s).journal().Sync(), 0);
    bytes = ReadFileBytes(ToFsPath(PageStoreOf(run.s).journal().Path()));
  }
  struct Case {
    rlim_t limit;
    bool kept;
  };
  for (const Case& c : {Case{rlim_t{1} << 30, false}, Case{100000, true}}) {
    SCOPED_TRACE(c.limit);
    // A folder of its own: the journal that each child leaves is a dead run's too.
    TempDir folder;
    SetJournalFolder(s, folder.folder(), true);
    const std::u16string left = folder.Write("bexTU-1-0.journal", bytes);
    const int result = UnderFileSizeLimit(c.limit, [&] {
      platform.answers = {Answer::Yes};
      OfferJournals(s);
      int wrong = 0;
      if (s.frmArticle.Article.Text() != typed || s.docState != DocState::Changed) wrong |= 1;
      if (Exists(left) != c.kept) wrong |= 2;
      // Its lock went with the offer: the next start finds it.
      if (c.kept && WaitingJournals(folder.folder(), true).size() != 1) wrong |= 4;
      const bool told =
          platform.messages.size() == 2 &&
          platform.messages[1].text.starts_with(folder.folder() + u"に編集の記録を書けません。");
      if (told != c.kept) wrong |= 8;
      return wrong;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Exists(left), c.kept);
  }
}

TEST_F(JournalOfferTest, NoAsksOnceMoreAndGoesOnToTheNext) {
  const std::u16string older = LeaveJournal("a.log", "bexTU-1-0.journal", 60);
  const std::u16string newer = LeaveJournal("b.log", "bexTU-2-0.journal", 10);
  s.pendingDir = logs.folder();
  s.pendingName = u"c.log";
  // Keep the newer one, discard the older one.
  platform.answers = {Answer::No, Answer::No, Answer::No, Answer::Yes};
  OfferJournals(s);

  ASSERT_EQ(platform.messages.size(), 4u);
  EXPECT_TRUE(platform.messages[2].text.find(Path("a.log")) != std::u16string::npos);
  EXPECT_EQ(platform.messages[1].text, u"保存されなかった編集を破棄しますか？");
  // Enter keeps the edits: the discarding question's default is No, the offer's is Yes.
  EXPECT_EQ(platform.messages[1].buttons, Buttons::YesNoDefaultNo);
  EXPECT_EQ(platform.messages[0].buttons, Buttons::YesNo);
  EXPECT_TRUE(Exists(newer));
  EXPECT_FALSE(Exists(older));
  EXPECT_EQ(s.docState, DocState::None);
  EXPECT_EQ(s.pendingName, u"c.log");
}

TEST_F(JournalOfferTest, ARunningCopysJournalAndAnEmptyOneAreNotOffered) {
  NextRun running(logs, "a.log");
  SetJournalFolder(running.s, journals.folder(), true);
  running.Edit();
  journals.Write("bexTU-9-0.journal", std::string(kJournalMagic));
  OfferJournals(s);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_FALSE(Exists(journals.folder() + u"bexTU-9-0.journal"));
  EXPECT_TRUE(Exists(PageStoreOf(running.s).journal().Path()));
}

TEST_F(JournalOfferTest, LookingForJournalsMakesNoFolder) {
  SetJournalFolder(s, journals.folder() + u"state/bexTU/", true);
  OfferJournals(s);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_FALSE(std::filesystem::exists(journals.path() / "state"));
}

}  // namespace
}  // namespace bextu
