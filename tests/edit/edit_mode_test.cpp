/*
 * Checks the editing switch and what depends on it: the lock of the article box, which typed keys
 * get through, and whether a change of the text counts as an edit.
 */
#include <gtest/gtest.h>

#include "navigation/navigation.h"
#include "support/document_fixture.h"

namespace bextu {
namespace {

class EditModeTest : public DocumentTest {};

TEST_F(EditModeTest, TheSwitchSetsEditingAndTheLock) {
  FrmArticle& w = s.frmArticle;
  w.mnuOptChgMode_Click(0);
  // On is stored as -1 and off as 0; entry 0 of the menu switches editing on and entry 1 off.
  EXPECT_EQ(s.editEnabled, -1);
  EXPECT_FALSE(w.Article.Locked);
  w.mnuOptChgMode_Click(1);
  EXPECT_EQ(s.editEnabled, 0);
  EXPECT_TRUE(w.Article.Locked);
}

TEST_F(EditModeTest, TypedCharactersPassOnlyWhileEditingTheArticle) {
  LoadArticles(2);
  struct Case {
    int16_t editEnabled, displayMode;
    bool passes;
  };
  // Both conditions are needed: editing on and display mode 0. The other three combinations
  // swallow the key.
  const Case cases[] = {{0, 0, false}, {0, 1, false}, {-1, 1, false}, {-1, 0, true}};
  for (const auto& c : cases) {
    s.editEnabled = c.editEnabled;
    s.displayMode = static_cast<DisplayMode>(c.displayMode);
    for (char16_t typed : {u'a', u'\b', u'\r', u'あ'}) {
      char16_t key = typed;
      // The handler takes the key by reference and sets it to 0 to discard it.
      s.frmArticle.Form_KeyPress(key);
      EXPECT_EQ(key, c.passes ? typed : 0) << c.editEnabled << " " << c.displayMode;
    }
  }
}

TEST_F(EditModeTest, AnEditCountsOnlyWithEditingOn) {
  LoadArticles(2);
  // The box text changes here too, but with editing off nothing becomes pending.
  s.frmArticle.Article.UserEdit(u"typed", 5, 0);
  EXPECT_EQ(s.pageEdited, PendingChange::None);
  EXPECT_EQ(s.docState, DocState::Loaded);
  s.frmArticle.mnuOptChgMode_Click(0);
  s.frmArticle.Article.UserEdit(u"typed", 5, 0);
  EXPECT_EQ(s.pageEdited, PendingChange::Unwritten);
  EXPECT_EQ(s.docState, DocState::Changed);
}

TEST_F(EditModeTest, ShowingPagesWithEditingOnIsNoEdit) {
  LoadArticles(3);
  s.frmArticle.mnuOptChgMode_Click(0);
  // Showing a page also replaces the text of the box, which must not be mistaken for typing.
  MovePage(s, Move::Next);
  EXPECT_EQ(s.currentPage, 1);
  EXPECT_EQ(s.pageEdited, PendingChange::None);
  EXPECT_EQ(s.docState, DocState::Loaded);
}

}  // namespace
}  // namespace bextu
