// The journal of unsaved changes: each operation of the document is recorded as it happens, and a
// run that died is rebuilt from its journal as the document was after any whole prefix of them.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "edit/article_commands.h"
#include "edit/commit_edit.h"
#include "files/files_fixture.h"
#include "files/insert_log_file.h"
#include "files/journal_recovery.h"
#include "files/log_writer.h"
#include "files/quit_program.h"
#include "navigation/log_following.h"
#include "navigation/navigation.h"
#include "paging/document.h"
#include "paging/document_journal.h"
#include "paging/journal_format.h"
#include "platform/byte_digest.h"
#include "search/find_article.h"
#include "support/file_checks.h"
#include "view/page_view.h"

namespace bextu {
namespace {

// What a document holds that a rebuild must give back.
struct Snapshot {
  std::vector<std::u16string> texts;
  std::vector<ClipMark> marks;
  std::u16string box;  // the box's text while an edit is unwritten, else empty
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(AppState& s) {
  Snapshot shot;
  for (int16_t p = 0; p <= s.lastPage; ++p) {
    int16_t at = p;
    EXPECT_EQ(FetchPage(s, at), 0);
    shot.texts.push_back(s.articleText);
    shot.marks.push_back(s.clipFlag);
  }
  if (s.pageEdited == PendingChange::Unwritten) shot.box = s.frmArticle.Article.Text();
  return shot;
}

// A second run: its own page and journal folders, the built-in settings.
struct NextRun {
  NextRun() {
    SetDefaultSettings(s);
    CloseDocument(s);
    s.tempDir = temp.folder();
    SetJournalFolder(s, journals.folder(), true);
  }
  ~NextRun() { ResetPageStore(s); }
  FakePlatform platform;
  TempDir temp;
  TempDir journals;
  AppState s{platform};
};

class JournalTest : public FilesTest {
 protected:
  JournalTest() { SetJournalFolder(s, journals.folder(), true); }

  Journal& journal() { return PageStoreOf(s).journal(); }

  // The journal's bytes once everything waiting is on the disk.
  std::string JournalBytes() {
    EXPECT_EQ(journal().Sync(), 0);
    return journal().Path().empty() ? std::string() : ReadFileBytes(ToFsPath(journal().Path()));
  }

  // Types `text` into the shown page's box in edit mode, as the user would.
  void Type(std::u16string text) {
    s.editEnabled = -1;
    s.frmArticle.Article.Locked = false;
    s.frmArticle.Article.UserEdit(std::move(text), 0, 0);
  }

  // Opens a log of six articles, edits page 2, clips page 4, pastes an article, clips a search's
  // hit, deletes a page, reads another log in and types into the box; `after` sees each step done.
  void WorkOnALog(const std::function<void()>& after) {
    logs.Write("more.log", Mailbox(20, 3));
    Open("a.log", Mailbox(1, 6));
    after();
    Show(1);
    Type(u"From 2\r\nedited body\r\nFrom 2b\r\nsplit off\r\n");
    CommitEdit(s);
    after();
    s.currentPage = 3;
    MovePage(s, Move::ToggleClip);
    MovePage(s, Move::Next);
    after();
    PasteArticle(s, u"From pasted\r\npasted body\r\n");
    after();
    s.findText = u"body 5";
    s.findMode = FindMode::Whole;
    FindArticle(s, FindScan::All);
    after();
    Show(2);
    DeleteArticle(s);
    after();
    ASSERT_EQ(InsertLogFile(s, Path("more.log")), 0);
    after();
    Show(0);
    Type(u"From 1\r\nnot yet written back\r\n");
    after();
  }

  TempDir journals;
};

TEST_F(JournalTest, EveryCutOfTheJournalRebuildsAWholePrefixOfTheWork) {
  std::vector<size_t> sizes;
  std::vector<Snapshot> shots;
  WorkOnALog([&] {
    sizes.push_back(JournalBytes().size());
    shots.push_back(Take(s));
  });
  const std::string bytes = JournalBytes();
  ASSERT_EQ(sizes.front(), 0u) << "opening a log changes nothing";
  ASSERT_EQ(sizes.back(), bytes.size());
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    const JournalContents contents = ParseJournal(std::string_view(bytes).substr(0, cut));
    if (!contents.base) continue;
    NextRun next;
    ASSERT_EQ(RebuildDocument(next.s, contents).how, Rebuilt::Document);
    EXPECT_EQ(next.s.docState, DocState::Changed);
    EXPECT_EQ(next.s.docName, u"a.log");
    // Cut where one step of the work ended and before the next one's first record, the
    // document is as that step left it.
    size_t k = 0;
    while (k + 1 < sizes.size() && sizes[k + 1] <= cut) ++k;
    const size_t whole = ParseJournal(std::string_view(bytes).substr(0, sizes[k])).steps.size();
    const Snapshot rebuilt = Take(next.s);
    if (contents.steps.size() == whole) {
      EXPECT_EQ(rebuilt, shots[k]);
    }
    EXPECT_EQ(next.s.clipCount, std::count_if(rebuilt.marks.begin(), rebuilt.marks.end(),
                                              [](ClipMark m) { return m != ClipMark::None; }));
  }
}

TEST_F(JournalTest, ADamagedJournalRebuildsWhatCameBeforeTheDamage) {
  WorkOnALog([] {});
  const std::string bytes = JournalBytes();
  for (size_t at = 0; at < bytes.size(); ++at) {
    SCOPED_TRACE(at);
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
    const JournalContents contents = ParseJournal(damaged);
    const JournalContents before = ParseJournal(std::string_view(bytes).substr(0, at));
    EXPECT_EQ(contents.steps, before.steps);
    if (!contents.base) continue;
    NextRun next;
    static_cast<void>(RebuildDocument(next.s, contents));
    EXPECT_EQ(next.s.pageCount, next.s.lastPage + 1);
    Take(next.s);
  }
}

TEST_F(JournalTest, ARebuiltDocumentSavesTheBytesOfARunThatWasNeverKilled) {
  WorkOnALog([] {});
  const std::string bytes = JournalBytes();
  const Snapshot work = Take(s);
  ASSERT_EQ(SaveLog(s, Path("saved.log")), u"OK");

  NextRun next;
  ASSERT_EQ(RebuildDocument(next.s, ParseJournal(bytes)).how, Rebuilt::Document);
  EXPECT_EQ(Take(next.s), work);
  // The box holds the text typed last, and the document is changed, so that Exit asks.
  EXPECT_EQ(next.s.frmArticle.Article.Text(), u"From 1\r\nnot yet written back\r\n");
  EXPECT_EQ(next.s.pageEdited, PendingChange::Unwritten);
  EXPECT_EQ(next.s.currentPage, 0);
  ASSERT_TRUE(next.s.docRead);
  ASSERT_EQ(SaveLog(next.s, Path("rebuilt.log")), u"OK");
  EXPECT_EQ(Bytes("rebuilt.log"), Bytes("saved.log"));
}

// Keys typed one by one into the shown page, each in place at the text's end, as the skin hands
// them over.
void TypeKeys(AppState& s, std::u16string_view keys) {
  s.editEnabled = -1;
  s.frmArticle.Article.Locked = false;
  TextBox& box = s.frmArticle.Article;
  for (const char16_t key : keys) {
    const int32_t end = static_cast<int32_t>(box.Text().size());
    box.UserReplace(box.Text().size(), 0, std::u16string_view(&key, 1), end + 1, 0);
  }
}

// Runs the box's timer as the event loop does, until it stops.
void RunNoteBoxTimer(FrmArticle& w) {
  while (w.timNoteBox.Interval > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(w.timNoteBox.Interval));
    w.timNoteBox_Timer();
  }
}

// The journal file's bytes, as a kill would leave them: nothing is synced or handed over first.
std::string KilledJournal(Journal& journal) {
  return journal.Path().empty() ? std::string() : ReadFileBytes(ToFsPath(journal.Path()));
}

// Waits until the journal's writer has written a box step; false after a long while without.
bool WaitForBoxStep(Journal& journal) {
  for (int k = 0; k < 2000; ++k) {
    for (const JournalStep& step : ParseJournal(KilledJournal(journal)).steps) {
      if (step.op == JournalOp::Box && step.position >= 0) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(JournalTest, AKillBetweenKeysKeepsWhatWasTypedUpToThePause) {
  Open("a.log", Mailbox(1, 3));
  Show(1);
  const std::u16string page = s.frmArticle.Article.Text();
  TypeKeys(s, u"first");
  EXPECT_EQ(s.frmArticle.timNoteBox.Interval, Journal::kBoxDelay.count())
      << "the box's timer waits for the typing to pause";
  RunNoteBoxTimer(s.frmArticle);
  ASSERT_TRUE(WaitForBoxStep(journal()));
  TypeKeys(s, u" second");  // killed before its pause
  {
    NextRun next;
    ASSERT_EQ(RebuildDocument(next.s, ParseJournal(KilledJournal(journal()))).how,
              Rebuilt::Document);
    EXPECT_EQ(next.s.currentPage, 1);
    EXPECT_EQ(next.s.frmArticle.Article.Text(), page + u"first");
    EXPECT_EQ(next.s.pageEdited, PendingChange::Unwritten);
  }
  // A run that ends through its page store's close (a signal) syncs the keys since.
  NextRun next;
  ASSERT_EQ(RebuildDocument(next.s, ParseJournal(JournalBytes())).how, Rebuilt::Document);
  EXPECT_EQ(next.s.frmArticle.Article.Text(), page + u"first second");
}

TEST_F(JournalTest, AnEditThenAPageMoveBeforeThePauseKeepsTheEditOnItsPage) {
  Open("a.log", Mailbox(1, 3));
  Show(0);
  const std::u16string page = s.frmArticle.Article.Text();
  TypeKeys(s, u"typed");
  MovePage(s, Move::Next);  // F4 writes the edit back
  RunNoteBoxTimer(s.frmArticle);
  ASSERT_EQ(s.currentPage, 1);
  NextRun next;
  const JournalContents contents = ParseJournal(JournalBytes());
  for (const JournalStep& step : contents.steps) {
    EXPECT_FALSE(step.op == JournalOp::Box && step.position >= 0) << "no box text is kept";
  }
  ASSERT_EQ(RebuildDocument(next.s, contents).how, Rebuilt::Document);
  int16_t first = 0;
  ASSERT_EQ(FetchPage(next.s, first), 0);
  EXPECT_EQ(next.s.articleText, page + u"typed\r\n");  // written back with its line end
  EXPECT_EQ(next.s.pageEdited, PendingChange::None);
}

TEST_F(JournalTest, EditModeShowsAPageWithoutACopyAndTellsItsPageByTheRevision) {
  Open("a.log", Mailbox(1, 3));
  s.editEnabled = -1;
  Show(1);
  const std::u16string page = s.frmArticle.Article.Text();
  EXPECT_TRUE(s.articleText.empty()) << "the box holds the page's text alone";
  EXPECT_TRUE(journal().Path().empty()) << "showing a page is no change";
  TypeKeys(s, u"x");
  TextBox& box = s.frmArticle.Article;
  box.UserReplace(page.size(), 1, u"", static_cast<int32_t>(page.size()), 0);
  ASSERT_EQ(box.Text(), page);
  {
    // Typed back to the page's text, the box still holds an edit: its text is kept.
    NextRun next;
    ASSERT_EQ(RebuildDocument(next.s, ParseJournal(JournalBytes())).how, Rebuilt::Document);
    EXPECT_EQ(next.s.frmArticle.Article.Text(), page);
  }
  // The program putting the page back without writing the edit cancels the written text.
  ASSERT_EQ(ShowPage(s, 1), 0);
  const JournalContents contents = ParseJournal(JournalBytes());
  ASSERT_FALSE(contents.steps.empty());
  EXPECT_EQ(contents.steps.back().op, JournalOp::Box);
  EXPECT_EQ(contents.steps.back().position, -1);
  NextRun next;
  ASSERT_EQ(RebuildDocument(next.s, contents).how, Rebuilt::Document);
  EXPECT_EQ(next.s.pageEdited, PendingChange::None);
}

TEST_F(JournalTest, AnEditOfOnePageOfAFullDocumentJournalsThatPageAlone) {
  Open("big.log", Mailbox(1, 5000));
  Show(1233);
  Type(u"From 1234\r\nedited on page 1234\r\n");
  MovePage(s, Move::Next);  // F4 writes the edit back
  const std::string bytes = JournalBytes();
  EXPECT_LT(bytes.size(), 1024u) << "the page, not the page file";
  ASSERT_EQ(SaveLog(s, Path("saved.log")), u"OK");

  NextRun next;
  ASSERT_EQ(RebuildDocument(next.s, ParseJournal(bytes)).how, Rebuilt::Document);
  EXPECT_EQ(next.s.pageCount, 5000);
  EXPECT_EQ(next.s.currentPage, 1233);
  ASSERT_EQ(SaveLog(next.s, Path("rebuilt.log")), u"OK");
  EXPECT_EQ(Bytes("rebuilt.log"), Bytes("saved.log"));
  EXPECT_NE(Bytes("saved.log").find("edited on page 1234"), std::string::npos);
}

TEST_F(JournalTest, ChangesAfterASaveAreRebuiltOverTheSavedFile) {
  Open("a.log", Mailbox(1, 4));
  Show(1);
  Type(u"From 2\r\nedited\r\nFrom 2b\r\nanother\r\n");
  ASSERT_EQ(SaveLog(s, Path("a.log")), u"OK");
  EXPECT_TRUE(journal().Path().empty()) << "a save leaves nothing to keep";
  // A clip and a deleted page after the save.
  s.currentPage = 0;
  MovePage(s, Move::ToggleClip);
  MovePage(s, Move::Next);
  Show(3);
  DeleteArticle(s);
  const Snapshot work = Take(s);

  NextRun next;
  ASSERT_EQ(RebuildDocument(next.s, ParseJournal(JournalBytes())).how, Rebuilt::Document);
  EXPECT_EQ(Take(next.s), work);
  EXPECT_EQ(next.s.clipCount, 1);
}

TEST_F(JournalTest, AChangedLogGivesItsTextsAsANewDocument) {
  Open("a.log", Mailbox(1, 3));
  Show(1);
  Type(u"From 2\r\nmine\r\n");
  CommitEdit(s);
  Show(2);
  Type(u"From 3\r\ntyped only\r\n");
  const std::string bytes = JournalBytes();
  logs.Write("a.log", "From 1\r\nsomeone else's\r\n");

  NextRun next;
  ASSERT_EQ(RebuildDocument(next.s, ParseJournal(bytes)).how, Rebuilt::Texts);
  ASSERT_EQ(next.platform.messages.size(), 1u);
  EXPECT_EQ(next.platform.messages[0].text,
            Path("a.log") +
                u"\nは見つからないか、前回の編集の後で変更されています。\n"
                u"保存されなかった編集を新しい文書として開きます。");
  EXPECT_EQ(next.platform.messages[0].title, u"bexTU");
  const Snapshot texts = Take(next.s);
  EXPECT_EQ(texts.texts,
            (std::vector<std::u16string>{u"From 2\r\nmine\r\n", u"From 3\r\ntyped only\r\n"}));
  EXPECT_EQ(next.s.docName, u"");
  EXPECT_EQ(next.s.docState, DocState::Changed);
  EXPECT_FALSE(next.s.docRead);
  EXPECT_EQ(Bytes("a.log"), "From 1\r\nsomeone else's\r\n");
}

// Both ways a rebuild tells whether this run's journal holds what it rebuilt: a folder that holds
// no journal stops it before any write, so only the journal's own error tells.
TEST_F(JournalTest, ARebuildTellsWhetherItsOwnJournalHoldsTheDocument) {
  Open("a.log", Mailbox(1, 3));
  Show(1);
  Type(u"From 2\r\nmine\r\n");
  CommitEdit(s);
  const std::string bytes = JournalBytes();
  for (const bool changed : {false, true}) {
    if (changed) logs.Write("a.log", "From 1\r\nsomeone else's\r\n");
    for (const bool usable : {true, false}) {
      SCOPED_TRACE(std::to_string(changed) + std::to_string(usable));
      NextRun next;
      if (!usable) {
        next.journals.Write("state", "a file where the folder should be");
        SetJournalFolder(next.s, next.journals.folder() + u"state/bexTU/", true);
      }
      const Rebuild rebuilt = RebuildDocument(next.s, ParseJournal(bytes));
      EXPECT_EQ(rebuilt.how, changed ? Rebuilt::Texts : Rebuilt::Document);
      const Journal& own = PageStoreOf(next.s).journal();
      if (usable) {
        EXPECT_EQ(rebuilt.journalError, 0);
        ASSERT_FALSE(own.Path().empty());
        EXPECT_FALSE(ParseJournal(ReadFileBytes(ToFsPath(own.Path()))).steps.empty());
      } else {
        EXPECT_NE(rebuilt.journalError, 0);
        EXPECT_EQ(rebuilt.journalError, own.Error());
      }
    }
  }
}

TEST_F(JournalTest, ALogThatOnlyGrewIsRebuilt) {
  Open("a.log", Mailbox(1, 3));
  Show(0);
  Type(u"From 1\r\nchanged\r\n");
  CommitEdit(s);
  const std::string bytes = JournalBytes();
  logs.Write("a.log", Mailbox(1, 3) + Mailbox(4, 1));

  NextRun next;
  ASSERT_EQ(RebuildDocument(next.s, ParseJournal(bytes)).how, Rebuilt::Document);
  EXPECT_EQ(next.s.pageCount, 4);
  EXPECT_EQ(Take(next.s).texts.front(), u"From 1\r\nchanged\r\n");
}

TEST_F(JournalTest, TheFirstChangeTakesTheReadsDigestWithoutReadingTheLogAgain) {
  // Large beside the pages a change fetches and stores: a read of the log would show.
  std::string log;
  for (int k = 1; k <= 4000; ++k) {
    log += "From " + std::to_string(k) + "\r\n" + std::string(1000, 'a' + k % 26) + "\r\n";
  }
  Open("a.log", log);
  ByteDigest digest;
  digest.Add(log);
  const int64_t before = BytesReadByProcess();
  Show(1);
  Type(u"From 2\r\nedited\r\n");
  CommitEdit(s);
  const std::string bytes = JournalBytes();
  EXPECT_LT(BytesReadByProcess() - before, static_cast<int64_t>(log.size()) / 4);
  const JournalContents contents = ParseJournal(bytes);
  ASSERT_TRUE(contents.base);
  EXPECT_EQ(contents.base->size, static_cast<int64_t>(log.size()));
  EXPECT_EQ(contents.base->digest, digest.Value());
}

TEST_F(JournalTest, ALogChangedBetweenItsReadAndTheFirstChangeGetsNoDigest) {
  Open("a.log", Mailbox(1, 3));
  // Another file of the same length under the name: the digest taken as the log was read is no
  // longer the file's.
  logs.Write("b.log", Mailbox(4, 3));
  std::filesystem::rename(FsPath("b.log"), FsPath("a.log"));
  Show(1);
  Type(u"From 2\r\nedited\r\n");
  CommitEdit(s);
  const JournalContents contents = ParseJournal(JournalBytes());
  ASSERT_TRUE(contents.base);
  EXPECT_EQ(contents.base->digest, 0u);
}

// Changes made while the log is followed, before and after its checks.
class FollowedJournalTest : public JournalTest {
 protected:
  // The program writing the log adds `bytes`.
  void Write(std::string_view bytes) const {
    std::ofstream out(FsPath("a.log"), std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Follows the open log, as the Display menu does.
  void Follow() { ASSERT_TRUE(StartFollowing(s)); }
  // The file watch wakes the document, which takes the new lines.
  void Wake() {
    ASSERT_TRUE(platform.watchWake);
    platform.watchWake();
  }
  // Writes the box's text back to the shown page.
  void Edit(int position, std::u16string text) {
    Show(position);
    Type(std::move(text));
    CommitEdit(s);
  }
};

TEST_F(FollowedJournalTest, AKilledRunThatFollowedItsLogIsRebuiltAsItWas) {
  struct Case {
    const char* name;
    std::string log;
    std::function<void()> work;
    size_t untaken = 0;  // the log's last bytes that the document did not take
  };
  const Case cases[] = {
      {"an edit of a followed page, whose last page then grows", Mailbox(1, 2),
       [this] {
         Follow();
         Write(Mailbox(3, 2));
         Wake();
         Edit(2, u"From 3\r\nedited\r\n");
         Write("more of 4\r\n");
         Wake();
       }},
      {"an edit of the last page, which following then grows", Mailbox(1, 2),
       [this] {
         Follow();
         Edit(1, u"From 2\r\nedited\r\n");
         Write("more of 2\r\n" + Mailbox(3, 1));
         Wake();
         Edit(2, u"From 3\r\nalso edited\r\n");
       }},
      {"a line half written at the read, edits before and after, a clip, a paste and a box",
       Mailbox(1, 1) + "From 2\r\nhal",
       [this] {
         Edit(0, u"From 1\r\nbefore following\r\n");
         ASSERT_EQ(journal().Sync(), 0);  // the base's digest is taken before the log grows
         Follow();
         Write("f\r\nFrom 3\r\n");
         Wake();
         s.currentPage = 1;
         MovePage(s, Move::ToggleClip);
         PasteArticle(s, u"From pasted\r\npasted body\r\n");
         Write("body 3\r\n" + Mailbox(4, 1));
         Wake();
         Show(0);
         Type(u"From 1\r\nnot written back\r\n");
         Write(Mailbox(5, 1));
         Wake();
       }},
      {"an edit, then the page limit ends following in the middle of a check", Mailbox(1, 4998),
       [this] {
         Follow();
         Edit(0, u"From 1\r\nedited\r\n");
         Write(Mailbox(4999, 4));
         Wake();
         ASSERT_EQ(s.follower, nullptr);
         ASSERT_EQ(s.pageCount, 5000);
       },
       Mailbox(5001, 2).size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseDocument(s);
    Open("a.log", c.log);
    c.work();
    const Snapshot before = Take(s);
    const std::string bytes = JournalBytes();
    const std::optional<FileIdentity> followed = IdentityAt(FsPath("a.log"));
    ASSERT_TRUE(followed);
    // The program writing the log goes on after the kill.
    Write("From 9\r\nwritten after the kill\r\n");

    NextRun next;
    ASSERT_EQ(RebuildDocument(next.s, ParseJournal(bytes)).how, Rebuilt::Document);
    EXPECT_EQ(Take(next.s), before);
    EXPECT_EQ(next.s.docState, DocState::Changed);
    // Following again goes on where the run that died stopped.
    ASSERT_TRUE(next.s.docRead);
    EXPECT_EQ(next.s.docRead->size, followed->size - static_cast<int64_t>(c.untaken));
    // A second kill rebuilds the same document from the new run's own journal.
    const std::string again = ReadFileBytes(ToFsPath(PageStoreOf(next.s).journal().Path()));
    NextRun third;
    ASSERT_EQ(RebuildDocument(third.s, ParseJournal(again)).how, Rebuilt::Document);
    EXPECT_EQ(Take(third.s), before);
  }
}

TEST_F(FollowedJournalTest, FollowingWithoutAChangeLeavesNoJournalNorTheLogsText) {
  Open("a.log", Mailbox(1, 2));
  Follow();
  for (int k = 3; k < 6; ++k) {
    Write(Mailbox(k, 1));
    Wake();
  }
  ASSERT_EQ(s.pageCount, 5);
  EXPECT_EQ(JournalBytes(), "") << "nothing to offer after a kill";
  EXPECT_TRUE(WaitingJournals(journals.folder(), true).empty());

  // The first change brings the checks before it, as one, and not the followed pages' text.
  Edit(0, u"From 1\r\nchanged\r\n");
  const std::string bytes = JournalBytes();
  const JournalContents contents = ParseJournal(bytes);
  ASSERT_FALSE(contents.steps.empty());
  EXPECT_EQ(contents.steps.front().op, JournalOp::Follow);
  EXPECT_EQ(contents.steps.front().from, 32);
  EXPECT_EQ(contents.steps.front().to, 80);
  EXPECT_EQ(std::count_if(contents.steps.begin(), contents.steps.end(),
                          [](const JournalStep& step) { return step.op == JournalOp::Follow; }),
            1);
  EXPECT_EQ(bytes.find("body 4"), std::string::npos);
}

TEST_F(JournalTest, ItLivesFromTheFirstChangeUntilSaveOpenOrExit) {
  Open("a.log", Mailbox(1, 3));
  EXPECT_TRUE(journal().Path().empty()) << "paging a log changes nothing";
  Show(1);
  Type(u"From 2\r\nx\r\n");
  ASSERT_EQ(journal().Sync(), 0);
  ASSERT_FALSE(journal().Path().empty()) << "the box's text alone is worth keeping";
  struct stat st {};
  ASSERT_EQ(stat(ToFsPath(journal().Path()).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(journals.path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  ASSERT_EQ(SaveLog(s, Path("a.log")), u"OK");
  EXPECT_TRUE(std::filesystem::is_empty(journals.path())) << "after Save";

  Show(0);
  Type(u"From 1\r\ny\r\n");
  CommitEdit(s);
  EXPECT_FALSE(std::filesystem::is_empty(journals.path()));
  Open("b.log", Mailbox(1, 2));
  EXPECT_TRUE(std::filesystem::is_empty(journals.path())) << "after Open";

  Show(0);
  Type(u"From 1\r\nz\r\n");
  CommitEdit(s);
  s.docState = DocState::Changed;
  platform.answers = {Answer::No};
  EXPECT_THROW(ExitProgram(s), ProgramEnd);
  EXPECT_TRUE(std::filesystem::is_empty(journals.path())) << "after Exit and No";
}

TEST_F(JournalTest, AJournalThatCannotBeWrittenIsToldOnce) {
  logs.Write("state", "a file where the folder should be");
  SetJournalFolder(s, logs.folder() + u"state/bexTU/", true);
  Open("a.log", Mailbox(1, 3));
  Show(0);
  Type(u"From 1\r\nfirst\r\n");
  CommitEdit(s);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.starts_with(logs.folder() +
                                                    u"state/bexTU/に編集の記録を書けません。"));
  EXPECT_TRUE(
      platform.messages[0].text.ends_with(u"\n異常終了すると、保存されていない編集は失われます。"));
  EXPECT_EQ(platform.messages[0].icon, Icon::Exclamation);
  Show(1);
  Type(u"From 2\r\nsecond\r\n");
  CommitEdit(s);
  EXPECT_EQ(platform.messages.size(), 1u) << "once per run";
  EXPECT_EQ(TextAt(1), u"From 2\r\nsecond\r\n") << "the edit itself goes on";
}

TEST_F(JournalTest, AJournalOfASaveThatWasPutInPlaceIsDroppedUnasked) {
  Open("a.log", Mailbox(1, 3));
  Show(1);
  Type(u"From 2\r\nsaved edit\r\n");
  CommitEdit(s);
  // What a run killed between the save's rename and the journal's removal leaves.
  std::string marked;
  journal().SetSyncHook([&] { marked = ReadFileBytes(ToFsPath(journal().Path())); });
  ASSERT_EQ(SaveLog(s, Path("a.log")), u"OK");
  ASSERT_TRUE(ParseJournal(marked).saved);
  const std::string saved = ReadFileBytes(ToFsPath(Path("a.log")));

  TempDir left;
  left.Write("bexTU-1-0.journal", marked);
  EXPECT_TRUE(WaitingJournals(left.folder(), true).empty());
  EXPECT_TRUE(std::filesystem::is_empty(left.path()));
  // Had the rename not happened, the log would hold its old bytes: the journal is offered.
  left.Write("bexTU-1-0.journal", marked);
  logs.Write("a.log", Mailbox(1, 3));
  EXPECT_EQ(WaitingJournals(left.folder(), true).size(), 1u);
  // A log that holds the saved bytes and more since is not the save either.
  logs.Write("a.log", saved + "From 9\r\n");
  EXPECT_EQ(WaitingJournals(left.folder(), true).size(), 1u);
}

}  // namespace
}  // namespace bextu
