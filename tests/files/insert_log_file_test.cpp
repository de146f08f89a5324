#include "files/insert_log_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "files_fixture.h"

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

// A file that vanished, a folder, an unreadable file: the pager's message, and the whole
// document is discarded.
TEST_F(InsertLogFileTest, AFailedReadDiscardsTheDocument) {
  std::filesystem::create_directory(FsPath("dir.log"));
  std::vector<const char*> names{"gone.log", "dir.log"};
  if (geteuid() != 0) {  // root reads any file
    logs.Write("locked.log", Mailbox(101, 1));
    ASSERT_EQ(chmod(FsPath("locked.log").c_str(), 0), 0);
    names.push_back("locked.log");
  }
  for (const char* name : names) {
    SCOPED_TRACE(name);
    Open("a.log", Mailbox(1, 3));
    platform.messages.clear();
    EXPECT_EQ(InsertLogFile(s, Path(name)), -1);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text.rfind(Path(name) + u"の読み込みに失敗しました。", 0), 0u);
    EXPECT_EQ(s.pageCount, 0);
    EXPECT_EQ(s.docState, DocState::None);
    EXPECT_EQ(s.store.tempOpen, 0);
    EXPECT_EQ(s.frmArticle.Article.Text(), u"");
    EXPECT_EQ(s.frmArticle.lblPageInfo.Caption, u"0/0");
  }
  EXPECT_EQ(Bytes("a.log"), Mailbox(1, 3));
}

}  // namespace
}  // namespace bextu
