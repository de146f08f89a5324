#include "files/insert_log_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "navigation/display_switch.h"

namespace bextu {
namespace {

struct PlacementCase {
  int pages;    // of the open document
  int current;  // the shown page
  std::vector<int> order;
  int shown;  // currentPage afterwards
};

class InsertLogFileTest : public FilesTest {
 protected:
  // The article numbers k of the pages "From k" in page order.
  std::vector<int> Order() {
    std::vector<int> order;
    for (int p = 0; p <= s.lastPage; ++p) {
      const std::u16string text = TextAt(p);
      order.push_back(std::stoi(U16ToUtf8(text.substr(5, text.find(u'\r') - 5))));
    }
    return order;
  }
};

// The file's pages (articles 101 and 102) follow the current page; which page is shown then.
TEST_F(InsertLogFileTest, PlacesTheNewPagesAfterTheCurrentPage) {
  const PlacementCase cases[] = {
      {0, 0, {101, 102}, 0},          {1, 0, {1, 101, 102}, 0},
      {3, 0, {1, 101, 102, 2, 3}, 1}, {3, 1, {1, 2, 101, 102, 3}, 2},
      {3, 2, {1, 2, 3, 101, 102}, 3},
  };
  logs.Write("more.log", Mailbox(101, 2));
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.pages * 10 + c.current);
    CloseDocument(s);
    if (c.pages > 0) Open("a.log", Mailbox(1, c.pages));
    s.currentPage = static_cast<int16_t>(c.current);
    EXPECT_EQ(InsertLogFile(s, Path("more.log")), 0);
    EXPECT_EQ(Order(), c.order);
    EXPECT_EQ(s.currentPage, c.shown);
    EXPECT_EQ(s.frmArticle.Article.Text(), TextAt(c.shown));
    EXPECT_EQ(s.frmArticle.lblPageInfo.Caption,
              DecimalText(c.shown + 1) + u"/" + DecimalText(c.order.size()));
    EXPECT_EQ(platform.pointers.back(), MousePointer::Default);
  }
}

// Many pages, written in runs, into the records after a freed one: the freed record is used
// first, then the records that follow the document's.
TEST_F(InsertLogFileTest, AManyPagedLogFillsAFreedRecordAndThoseAfter) {
  Open("a.log", Mailbox(1, 4));
  int16_t removed = 1;
  ASSERT_EQ(RemovePage(s, removed), 0);  // record 2 is free now
  logs.Write("more.log", Mailbox(101, 150));
  s.currentPage = 0;
  EXPECT_EQ(InsertLogFile(s, Path("more.log")), 0);
  std::vector<int> expected{1};
  for (int k = 101; k <= 250; ++k) expected.push_back(k);
  expected.insert(expected.end(), {3, 4});
  EXPECT_EQ(Order(), expected);
  EXPECT_EQ(s.pageOrder[1], 1);  // the freed record
}

TEST_F(InsertLogFileTest, APendingEditIsWrittenBackFirst) {
  Open("a.log", Mailbox(1, 2));
  logs.Write("more.log", Mailbox(101, 1));
  s.editEnabled = -1;
  s.frmArticle.Article.SetText(u"From 7\r\nedited\r\n");
  EXPECT_EQ(InsertLogFile(s, Path("more.log")), 0);
  EXPECT_EQ(Order(), (std::vector<int>{7, 101, 2}));
}

// What a read into the document may change, to see that a failed one put it all back.
struct DocumentSnapshot {
  std::array<int16_t, kMaxPages> pageOrder;  // the free records' order included
  int16_t lastPage, pageCount, clipCount, currentPage;
  DocState docState;
  ClipMark shownClip;
  std::vector<std::u16string> texts;
  std::vector<ClipMark> marks;
  std::u16string article, pageInfo, headerList, caption, pageFile;
  DisplayMode displayMode;
  int16_t headerViewTop, headerEntryCount;
  bool operator==(const DocumentSnapshot&) const = default;
};

class FailedInsertTest : public InsertLogFileTest {
 protected:
  DocumentSnapshot Snapshot() {
    DocumentSnapshot d{s.pageOrder,
                       s.lastPage,
                       s.pageCount,
                       s.clipCount,
                       s.currentPage,
                       s.docState,
                       s.shownClip,
                       {},
                       {},
                       s.frmArticle.Article.Text(),
                       s.frmArticle.lblPageInfo.Caption,
                       s.frmArticle.txtTitle.Text(),
                       s.frmArticle.Caption,
                       PageStoreOf(s).file().Path(),
                       s.displayMode,
                       s.headerViewTop,
                       s.headerEntryCount};
    const int16_t shown = s.currentPage;
    for (int p = 0; p <= s.lastPage; ++p) {
      d.texts.push_back(TextAt(p));
      d.marks.push_back(s.clipFlag);
    }
    int16_t p = shown;
    EXPECT_EQ(FetchPage(s, p), 0);
    return d;
  }

  // Opens five pages with the record of a removed page free, clips one, shows `current` and edits
  // it without writing the edit back.
  void OpenEdited(int current) {
    Open("a.log", Mailbox(1, 6));
    int16_t removed = 1;
    ASSERT_EQ(RemovePage(s, removed), 0);
    Clip(3);
    s.currentPage = static_cast<int16_t>(current);
    ASSERT_EQ(ShowPage(s, s.currentPage), 0);
    UpdatePageInfo(s);
    s.editEnabled = -1;
    s.frmArticle.Article.SetText(u"From " + DecimalText(50 + current) + u"\r\nedited\r\n");
    ASSERT_EQ(s.docState, DocState::Changed);
  }
};

// A cancel, a read past the 5000th page, a file that cannot be read: the read's own message,
// then the pages it inserted go and the document is as it was, its edit written back and kept.
TEST_F(FailedInsertTest, TheDocumentIsAsItWasBeforeTheRead) {
  logs.Write("many.log", Mailbox(101, 30));
  logs.Write("huge.log", Mailbox(1001, kMaxPages));
  std::filesystem::create_directory(FsPath("dir.log"));
  struct Case {
    const char* name;
    bool cancel;
    std::u16string message;
  };
  std::vector<Case> cases{
      {"many.log", true, u"の読み込みを中止しました。"},
      {"huge.log", false, u"の読み込みに失敗しました。32766"},
      {"gone.log", false, u"の読み込みに失敗しました。" + DecimalText(ENOENT)},
      {"dir.log", false, u"の読み込みに失敗しました。"},
  };
  if (geteuid() != 0) {  // root reads any file
    logs.Write("locked.log", Mailbox(101, 1));
    ASSERT_EQ(chmod(FsPath("locked.log").c_str(), 0), 0);
    cases.push_back({"locked.log", false, u"の読み込みに失敗しました。" + DecimalText(EACCES)});
  }
  for (const Case& c : cases) {
    for (const auto& [current, headerList] :
         {std::pair{0, false}, std::pair{2, false}, std::pair{4, false}, std::pair{2, true}}) {
      SCOPED_TRACE(std::string(c.name) + " after page " + std::to_string(current) +
                   (headerList ? " in the header list" : ""));
      CloseDocument(s);
      OpenEdited(current);
      platform.onDoEvents = [&](int) {
        if (c.cancel) s.pagingCancel = -1;
      };
      CommitEdit(s);
      if (headerList) {
        SwitchToHeaderView(s);
        ASSERT_EQ(s.displayMode, DisplayMode::HeaderList);
      }
      const DocumentSnapshot before = Snapshot();
      platform.messages.clear();

      EXPECT_EQ(InsertLogFile(s, Path(c.name)), -1);
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].text.rfind(Path(c.name) + c.message, 0), 0u);
      EXPECT_TRUE(Snapshot() == before);
      EXPECT_EQ(s.pageEdited, PendingChange::None);
      EXPECT_EQ(platform.pointers.back(), MousePointer::Default);
      ExpectSettled();
    }
  }
  EXPECT_EQ(Bytes("a.log"), Mailbox(1, 6));
}

// An edit not yet written back when the read began is written back first and stays.
TEST_F(FailedInsertTest, AnEditPendingAtTheStartStays) {
  OpenEdited(2);
  const std::u16string edited = s.frmArticle.Article.Text();
  EXPECT_EQ(InsertLogFile(s, Path("gone.log")), -1);
  EXPECT_EQ(TextAt(2), edited);
  EXPECT_EQ(s.pageCount, 5);
  EXPECT_EQ(s.currentPage, 2);
  EXPECT_EQ(s.docState, DocState::Changed);
  ExpectSettled();
}

// Into a document without pages: nothing stays, and the page file the read made is gone.
TEST_F(FailedInsertTest, AnEmptyDocumentStaysEmptyWithoutAPageFile) {
  logs.Write("many.log", Mailbox(101, 30));
  s.docState = DocState::Changed;
  platform.onDoEvents = [&](int) { s.pagingCancel = -1; };
  EXPECT_EQ(InsertLogFile(s, Path("many.log")), -1);
  EXPECT_EQ(s.pageCount, 0);
  EXPECT_EQ(s.lastPage, -1);
  EXPECT_EQ(PageStoreOf(s).file().TempOpen(), 0);
  EXPECT_TRUE(Names() == (std::set<std::string>{"many.log"}));
  EXPECT_EQ(s.docState, DocState::Changed);
  EXPECT_EQ(s.frmArticle.lblPageInfo.Caption, u"0/0");
}

}  // namespace
}  // namespace bextu
