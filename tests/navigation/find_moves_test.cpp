/*
 * Sends Find menu entries to the window and checks the moves to the first and last page and the
 * two commands that mark or unmark the whole document. Both kinds commit pending changes of the
 * shown page first, and neither by itself turns docState from Loaded to Changed.
 */
#include <gtest/gtest.h>

#include "navigation/navigation.h"
#include "state/menu_entries.h"
#include "support/document_fixture.h"
#include "view/header_view.h"

namespace bextu {
namespace {

class FindMovesTest : public DocumentTest {
 protected:
  FrmArticle& w = s.frmArticle;
};

TEST_F(FindMovesTest, FirstAndLastPageShowThemAndKeepTheDocumentState) {
  LoadArticles(12);
  SetMark(11, ClipMark::Clipped);
  Show(5);
  // Editing is on here, so the checks also show that filling the text box does not count as an
  // edit.
  w.mnuOptChgMode_Click(0);
  const int16_t top = s.headerViewTop;
  w.mnuFindArray_Click(FindEntry::LastPage);
  EXPECT_EQ(s.currentPage, 11);
  EXPECT_EQ(w.Article.Text(), ArticleText(12));
  EXPECT_TRUE(w.imgClip.Visible);
  EXPECT_EQ(w.lblPageInfo.Caption, u"12/12");
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(s.pageEdited, PendingChange::None);
  w.mnuFindArray_Click(FindEntry::FirstPage);
  EXPECT_EQ(s.currentPage, 0);
  EXPECT_EQ(w.Article.Text(), ArticleText(1));
  EXPECT_FALSE(w.imgClip.Visible);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(s.headerViewTop, top);
}

TEST_F(FindMovesTest, LastPageFollowsAnEditThatAddsPages) {
  LoadArticles(3);
  Show(1);
  w.mnuOptChgMode_Click(0);
  // The page at position 1 now holds two articles: the commit makes 3 - 1 + 2 = 4 pages, so the
  // last position has to be taken after it, 3 and not 2.
  w.Article.UserEdit(u"From a\r\nx\r\nFrom b\r\ny\r\n", 0, 0);
  w.mnuFindArray_Click(FindEntry::LastPage);
  EXPECT_EQ(s.pageCount, 4);
  EXPECT_EQ(s.currentPage, 3);
  EXPECT_EQ(w.Article.Text(), ArticleText(3));
  EXPECT_EQ(s.docState, DocState::Changed);
}

TEST_F(FindMovesTest, RemoveAllClipsAndClipAllKeepTheDocumentState) {
  LoadArticles(6);
  SetMark(1, ClipMark::Clipped);
  SetMark(4, ClipMark::Found);
  Show(2);
  MovePage(s, Move::ToggleClip);  // pending, stored by the command's commit

  w.mnuFindArray_Click(FindEntry::ClipAll);
  EXPECT_EQ(s.clipCount, 6);
  EXPECT_EQ(MarkedPages(), 6);
  // A page marked Found keeps that mark and still counts among the six.
  EXPECT_EQ(MarkAt(4), ClipMark::Found);
  EXPECT_EQ(MarkAt(0), ClipMark::Clipped);
  EXPECT_TRUE(w.imgClip.Visible);
  EXPECT_EQ(s.docState, DocState::Loaded);

  w.mnuFindArray_Click(FindEntry::RemoveAllClips);
  EXPECT_EQ(s.clipCount, 0);
  EXPECT_EQ(MarkedPages(), 0);
  EXPECT_FALSE(w.imgClip.Visible);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(platform.pointers.back(), MousePointer::Default);

  // The shown page's indicator and its stored mark agree afterwards.
  MovePage(s, Move::Next);
  MovePage(s, Move::Previous);
  EXPECT_FALSE(w.imgClip.Visible);
}

TEST_F(FindMovesTest, WithoutPagesTheMovesDoNothing) {
  for (int16_t index :
       {FindEntry::FirstPage, FindEntry::LastPage, FindEntry::RemoveAllClips, FindEntry::ClipAll}) {
    w.mnuFindArray_Click(index);
  }
  // Without pages, entry 4 opens no modal form either.
  w.mnuFindArray_Click(4);
  EXPECT_EQ(s.currentPage, 0);
  EXPECT_EQ(s.clipCount, 0);
  EXPECT_TRUE(platform.modalForms.empty());
}

}  // namespace
}  // namespace bextu
