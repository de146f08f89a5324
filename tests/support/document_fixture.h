// A loaded document for tests of the view and the editing: the fake platform, a page-file folder
// of its own, the built-in net ("From " separators) and pages made by the real pager.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "edit/commit_edit.h"
#include "paging/document.h"
#include "paging/page_store.h"
#include "paging/pager.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "view/page_view.h"

namespace bextu {

class DocumentTest : public ::testing::Test {
 protected:
  DocumentTest() : s(platform) {
    SetDefaultSettings(s);
    CloseDocument(s);
    s.tempDir = temp.folder();
  }
  ~DocumentTest() override { ResetPageStore(s); }

  // Pages `lines` (each without its line end) into the empty document and shows page 1.
  void Load(const std::vector<std::u16string>& lines) {
    int16_t q = 0;
    StartPage(s);
    s.clipFlag = ClipMark::None;
    for (const auto& line : lines) ASSERT_EQ(FeedLine(s, q, line), 0);
    if (!s.articleText.empty()) {
      ASSERT_EQ(CommitPage(s, q), 0);
    }
    s.frmArticle.Article.Enabled = true;
    s.currentPage = 0;
    ASSERT_EQ(ShowPage(s, 0), 0);
    UpdatePageInfo(s);
    s.docState = DocState::Loaded;
  }

  // n articles: page k (1-based) is "From k" followed by the line "body k".
  void LoadArticles(int n) { Load(ArticleLines({}, n)); }
  // The same after a first page "intro" without a header: position k is article k.
  void LoadIntroAndArticles(int n) { Load(ArticleLines({u"intro"}, n)); }

  // `lines` followed by the lines of n articles "From k", "body k".
  static std::vector<std::u16string> ArticleLines(std::vector<std::u16string> lines, int n) {
    for (int k = 1; k <= n; ++k) {
      lines.push_back(Header(k));
      lines.push_back(u"body " + DecimalText(k));
    }
    return lines;
  }

  static std::u16string Header(int k) { return u"From " + DecimalText(k); }
  static std::u16string ArticleText(int k) {
    return Header(k) + u"\r\nbody " + DecimalText(k) + u"\r\n";
  }

  // The text of the page at `position`, as stored.
  std::u16string TextAt(int position) {
    int16_t p = static_cast<int16_t>(position);
    EXPECT_EQ(FetchPage(s, p), 0);
    return s.articleText;
  }

  // The stored texts of every page in order.
  std::vector<std::u16string> AllTexts() {
    std::vector<std::u16string> texts;
    for (int p = 0; p <= s.lastPage; ++p) texts.push_back(TextAt(p));
    return texts;
  }

  // What every edit command leaves: the current page shown and refreshed, clipCount right.
  void ExpectSettled() {
    EXPECT_EQ(s.pageEdited, PendingChange::None);
    EXPECT_EQ(s.clipCount, MarkedPages());
    const std::u16string shown = s.pageCount == 0 ? u"" : TextAt(s.currentPage);
    EXPECT_EQ(s.frmArticle.Article.Text(), shown);
    const int number = s.pageCount == 0 ? 0 : s.currentPage + 1;
    EXPECT_EQ(s.frmArticle.lblPageInfo.Caption,
              DecimalText(number) + u"/" + DecimalText(s.pageCount));
  }

  // The stored clip mark of the page at `position`.
  ClipMark MarkAt(int position) {
    int16_t p = static_cast<int16_t>(position);
    EXPECT_EQ(FetchPage(s, p), 0);
    return s.clipFlag;
  }

  // Gives the page at `position` the stored mark `mark`, keeping clipCount right.
  void SetMark(int position, ClipMark mark) {
    int16_t p = static_cast<int16_t>(position);
    ASSERT_EQ(FetchPage(s, p), 0);
    s.clipCount = static_cast<int16_t>(s.clipCount + (mark != ClipMark::None) -
                                       (s.clipFlag != ClipMark::None));
    s.clipFlag = mark;
    ASSERT_EQ(StorePage(s, p), 0);
  }

  // The number of pages whose stored mark is not 0.
  int MarkedPages() {
    int marked = 0;
    for (int p = 0; p <= s.lastPage; ++p) marked += MarkAt(p) != ClipMark::None;
    return marked;
  }

  // Makes `position` the shown page as a move would, after writing back what is pending.
  void Show(int position) {
    CommitEdit(s);
    s.currentPage = static_cast<int16_t>(position);
    ASSERT_EQ(ShowPage(s, s.currentPage), 0);
    UpdatePageInfo(s);
  }

  FakePlatform platform;
  TempDir temp;
  AppState s;
};

}  // namespace bextu
