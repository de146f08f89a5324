/*
 * Tests the list that shows a number line and the header for each page of a group of ten, and the
 * switch between that list and the article. Some tests call BuildHeaderView directly with a
 * group's first position; others go through SwitchToHeaderView, which derives the group from the
 * current page. Positions count from 0 while the number lines count from 1. Header lengths are in
 * bytes, two per UTF-16 unit, but entry starts and selections are in units.
 */
#include "view/header_view.h"
#include "navigation/display_switch.h"

#include <gtest/gtest.h>

#include <string>

#include "navigation/navigation.h"
#include "support/document_fixture.h"

namespace bextu {
namespace {

class HeaderViewTest : public DocumentTest {
 protected:
  // Adds a page with its text and header length directly to the store, after the last page.
  void Append(std::u16string text, int16_t headerLength) {
    s.articleText = std::move(text);
    s.headerLength = headerLength;
    s.clipFlag = ClipMark::None;
    // A negative lastPage means no page yet, so the first commit uses position 0.
    int16_t q = s.lastPage < 0 ? 0 : s.lastPage;
    // A failed ASSERT here leaves only Append; the calling test goes on.
    ASSERT_EQ(CommitPage(s, q), 0);
  }
  const std::u16string& List() const { return s.frmArticle.txtTitle.Text(); }
};

TEST_F(HeaderViewTest, EachEntryIsTheNumberLineAndTheHeader) {
  Load({u"From a", u"Subject: one", u"body", u"From b", u"body", u"From c"});
  ASSERT_EQ(BuildHeaderView(s, 0), 0);
  EXPECT_EQ(List(),
            u"●Page No. 1\r\nFrom a\r\n"
            u"●Page No. 2\r\nFrom b\r\n"
            u"●Page No. 3\r\nFrom c\r\n");
  EXPECT_EQ(s.headerEntryCount, 3);
  EXPECT_EQ(s.headerEntryStart[0], 0);
  // The number line takes 11 units plus its line end, 13 in all, and "From a" with its line end
  // takes 8, so the next entry starts at 21.
  EXPECT_EQ(s.headerEntryStart[1], 21);
  EXPECT_EQ(s.headerEntryStart[2], 42);
}

TEST_F(HeaderViewTest, HeaderLinesThatFollowTheSeparatorAreListed) {
  // With this separator the Subject line belongs to the header; in the test above it is left out.
  s.nets.separator[0][0] = u"From $L1";
  Load({u"From a", u"Subject: one", u"body", u"From b", u"Subject: two", u"body"});
  ASSERT_EQ(BuildHeaderView(s, 0), 0);
  EXPECT_EQ(List(),
            u"●Page No. 1\r\nFrom a\r\nSubject: one\r\n●Page No. 2\r\nFrom b\r\nSubject: two\r\n");
}

TEST_F(HeaderViewTest, LineEndsAreAddedOnlyWhereTheHeaderHasNone) {
  // 16 bytes are the 8 units of "From a" and its line end; the 12 bytes of the next page stop
  // after 6 units, so the list has to add the line end.
  Append(u"From a\r\nbody\r\n", 16);  // ends with its line end
  Append(u"From b\r\nbody\r\n", 12);  // cut before the line end
  Append(u"body only\r\n", 0);        // empty header
  Append(u"abc", 6);                  // whole text, no line end
  ASSERT_EQ(BuildHeaderView(s, 0), 0);
  EXPECT_EQ(List(),
            u"●Page No. 1\r\nFrom a\r\n"
            u"●Page No. 2\r\nFrom b\r\n"
            u"●Page No. 3\r\n"
            u"●Page No. 4\r\nabc\r\n");
  EXPECT_EQ(s.headerEntryCount, 4);
  // Two entries of 21 units and the bare number line of 13 put the fourth at 55.
  EXPECT_EQ(s.headerEntryStart[3], 55);
}

TEST_F(HeaderViewTest, TheLastGroupOfTwentyFivePagesHasFiveEntries) {
  LoadArticles(25);
  Show(24);
  SwitchToHeaderView(s);
  // Position 24 falls in the group starting at 20, and 25 - 20 leaves five entries.
  EXPECT_EQ(s.headerViewTop, 20);
  EXPECT_EQ(s.headerEntryCount, 5);
  EXPECT_EQ(List().find(u"●Page No. 21\r\n"), 0u);
  EXPECT_NE(List().find(u"●Page No. 25\r\nFrom 25\r\n"), std::u16string::npos);
  EXPECT_EQ(List().find(u"●Page No. 26"), std::u16string::npos);
  EXPECT_FALSE(s.frmArticle.Article.Visible);
  EXPECT_TRUE(s.frmArticle.txtTitle.Visible);
  EXPECT_EQ(s.displayMode, DisplayMode::HeaderList);
}

TEST_F(HeaderViewTest, TheSizeLimitEndsTheListWithTheMarker) {
  // Headers of 8000 bytes: three fit below 31999 bytes, the fourth would not.
  for (int k = 0; k < 6; ++k) {
    // 5 + 3993 + 2 units make 4000, or 8000 bytes. Four such headers alone need 32000 bytes, one
    // more than 31999.
    Append(u"From " + std::u16string(3993, static_cast<char16_t>(u'a' + k)) + u"\r\nbody\r\n",
           8000);
  }
  ASSERT_EQ(BuildHeaderView(s, 0), 0);
  EXPECT_EQ(s.headerEntryCount, 3);
  EXPECT_TRUE(List().ends_with(u"\r\n●●●－Size Over !"));
  EXPECT_EQ(List().find(u"●Page No. 4"), std::u16string::npos);

  // The highlight and the pick consider only the listed pages.
  s.headerViewTop = 0;
  s.displayMode = DisplayMode::HeaderList;
  // Position 4 is in the group but was cut from the list, so the highlight falls back to the first
  // entry.
  Show(4);
  EXPECT_EQ(s.frmArticle.txtTitle.SelStart, 0);
  EXPECT_EQ(s.frmArticle.txtTitle.SelText(), u"●Page No. 1");
  // The caret sits at the end of the size marker, past every entry; the pick takes the last one
  // listed, position 2.
  s.frmArticle.txtTitle.SelStart = static_cast<int32_t>(List().size());
  PickPageAtCaret(s);
  EXPECT_EQ(s.currentPage, 2);
}

TEST_F(HeaderViewTest, NoGroupYetBuildsNothing) {
  LoadArticles(3);
  s.frmArticle.txtTitle.SetText(u"old");
  // A negative group start returns -1 and leaves the old list text untouched.
  EXPECT_EQ(BuildHeaderView(s, -1), -1);
  EXPECT_EQ(List(), u"old");
}

TEST_F(HeaderViewTest, TheCurrentEntrysNumberLineIsHighlighted) {
  LoadArticles(45);
  Show(37);
  SwitchToHeaderView(s);
  UpdatePageInfo(s);
  // Position 37 belongs to the group 30 to 39, shown as pages 31 to 40; the highlight leaves out
  // the line end.
  EXPECT_EQ(s.headerViewTop, 30);
  EXPECT_EQ(s.headerEntryCount, 10);
  EXPECT_EQ(List().find(u"●Page No. 31\r\n"), 0u);
  EXPECT_NE(List().find(u"●Page No. 40\r\n"), std::u16string::npos);
  EXPECT_EQ(s.frmArticle.txtTitle.SelText(), u"●Page No. 38");
}

TEST_F(HeaderViewTest, SwitchingBackShowsTheArticle) {
  LoadArticles(3);
  SwitchToHeaderView(s);
  SwitchToArticleView(s);
  EXPECT_TRUE(s.frmArticle.Article.Visible);
  EXPECT_FALSE(s.frmArticle.txtTitle.Visible);
  EXPECT_EQ(s.displayMode, DisplayMode::Article);
  EXPECT_EQ(s.frmArticle.Article.Text(), ArticleText(1));
}

TEST_F(HeaderViewTest, SwitchingWritesBackAPendingEdit) {
  LoadArticles(3);
  Show(1);
  s.frmArticle.mnuOptChgMode_Click(0);
  s.frmArticle.Article.UserEdit(u"From 2\r\nnew\r\n", 0, 0);
  SwitchToHeaderView(s);
  // The edit must reach the store before the list replaces the article, or it would be lost.
  EXPECT_EQ(s.pageEdited, PendingChange::None);
  EXPECT_EQ(TextAt(1), u"From 2\r\nnew\r\n");
}

TEST_F(HeaderViewTest, TheDisplayMenuChecksTheViewAndNeedsPages) {
  FrmArticle& w = s.frmArticle;
  w.mnuDisp_Click();
  EXPECT_FALSE(w.mnuDispArray[0].Enabled);
  EXPECT_FALSE(w.mnuDispArray[1].Enabled);
  EXPECT_EQ(w.lblPageInfo.Caption, u"0/0");

  LoadArticles(12);
  // The menu's states are refreshed when it opens, so the handler is called again after each
  // change.
  w.mnuDisp_Click();
  EXPECT_TRUE(w.mnuDispArray[0].Enabled);
  EXPECT_TRUE(w.mnuDispArray[1].Enabled);
  EXPECT_TRUE(w.mnuDispArray[0].Checked);
  EXPECT_FALSE(w.mnuDispArray[1].Checked);

  w.mnuDispArray_Click(1);
  EXPECT_EQ(s.displayMode, DisplayMode::HeaderList);
  EXPECT_EQ(w.txtTitle.SelText(), u"●Page No. 1");
  w.mnuDisp_Click();
  EXPECT_FALSE(w.mnuDispArray[0].Checked);
  EXPECT_TRUE(w.mnuDispArray[1].Checked);

  // Choosing the view already shown only refreshes the highlight.
  const std::u16string list = w.txtTitle.Text();
  // Offset 30 lies in the second entry, which starts at 21. The highlight returning to page 1
  // shows that the choice follows the current page, not the caret.
  w.txtTitle.SelStart = 30;
  w.txtTitle.SelLength = 0;
  w.mnuDispArray_Click(1);
  EXPECT_EQ(s.displayMode, DisplayMode::HeaderList);
  EXPECT_EQ(w.txtTitle.Text(), list);
  EXPECT_EQ(w.txtTitle.SelText(), u"●Page No. 1");

  w.mnuDispArray_Click(0);
  EXPECT_EQ(s.displayMode, DisplayMode::Article);
  EXPECT_TRUE(w.Article.Visible);
  EXPECT_EQ(s.docState, DocState::Loaded);
}

}  // namespace
}  // namespace bextu
