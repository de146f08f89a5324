/*
 * Feeds keys to the window's key handlers and checks which ones act, in the article view and in
 * the header list. Form_KeyDown can set the key to 0, which keeps it from the text box; a key that
 * comes back unchanged may still have acted, as Home does. Positions count from 0 and the list's
 * page numbers from 1, so position 4 is the entry Page No. 5.
 */
#include <gtest/gtest.h>

#include "navigation/display_switch.h"
#include "navigation/navigation.h"
#include "state/menu_entries.h"
#include "support/document_fixture.h"
#include "view/header_view.h"

namespace bextu {
namespace {

class KeysTest : public DocumentTest {
 protected:
  FrmArticle& w = s.frmArticle;

  // The key after the window has seen it: 0 when it was swallowed.
  int16_t KeyDown(int16_t key, int16_t shift = 0) {
    // The key is passed by reference, so a 0 set by the handler is what comes back.
    w.Form_KeyDown(key, shift);
    return key;
  }
};

TEST_F(KeysTest, FunctionKeysTwoToNineAreTheEightMoves) {
  struct Case {
    int16_t key;
    int from, to;
  };
  // F7 and F8 go to the marked positions 3 and 15; F6 stays, as do F1 and F10, the keys on either
  // side of the eight.
  const Case cases[] = {{Key::F1 + 1, 12, 7},  {Key::F1 + 2, 12, 11}, {Key::F1 + 3, 12, 13},
                        {Key::F1 + 4, 12, 17}, {Key::F1 + 5, 12, 12}, {Key::F1 + 6, 12, 3},
                        {Key::F1 + 7, 12, 15}, {Key::F1, 12, 12},     {Key::F1 + 9, 12, 12}};
  LoadArticles(20);
  SetMark(3, ClipMark::Clipped);
  SetMark(15, ClipMark::Clipped);
  for (const auto& c : cases) {
    Show(c.from);
    KeyDown(c.key);
    EXPECT_EQ(s.currentPage, c.to) << c.key;
  }
  // F9 moves nothing but toggles the clip, so it is checked apart: the two marks become three.
  Show(12);
  KeyDown(Key::F1 + 8);
  EXPECT_TRUE(w.imgClip.Visible);
  EXPECT_EQ(s.clipCount, 3);
}

TEST_F(KeysTest, UpAndDownMoveOnlyInTheHeaderList) {
  LoadArticles(20);
  Show(5);
  EXPECT_EQ(KeyDown(Key::Down), Key::Down);
  EXPECT_EQ(KeyDown(Key::Up), Key::Up);
  EXPECT_EQ(s.currentPage, 5);
  SwitchToHeaderView(s);
  EXPECT_EQ(KeyDown(Key::Down), 0);
  EXPECT_EQ(s.currentPage, 6);
  EXPECT_EQ(KeyDown(Key::Up), 0);
  EXPECT_EQ(KeyDown(Key::Up), 0);
  EXPECT_EQ(s.currentPage, 4);
  EXPECT_EQ(w.txtTitle.SelText(), u"●Page No. 5");
}

TEST_F(KeysTest, HomeAndEnterWithAModifierToggleTheView) {
  LoadArticles(20);
  Show(13);
  EXPECT_EQ(KeyDown(Key::Home), Key::Home);
  EXPECT_EQ(s.displayMode, DisplayMode::HeaderList);
  EXPECT_EQ(w.txtTitle.SelText(), u"●Page No. 14");
  KeyDown(Key::Home);
  EXPECT_EQ(s.displayMode, DisplayMode::Article);
  for (int16_t shift : {Key::ShiftMask, Key::CtrlMask, Key::AltMask}) {
    KeyDown(Key::Return, shift);
    EXPECT_EQ(s.displayMode, DisplayMode::HeaderList) << shift;
    KeyDown(Key::Return, shift);
    EXPECT_EQ(s.displayMode, DisplayMode::Article) << shift;
  }
  EXPECT_EQ(KeyDown(Key::Return), Key::Return);
  EXPECT_EQ(s.displayMode, DisplayMode::Article);
  EXPECT_EQ(s.currentPage, 13);
  EXPECT_EQ(s.docState, DocState::Loaded);
}

TEST_F(KeysTest, EnterInTheHeaderListPicksTheEntryAtTheCaret) {
  LoadArticles(20);
  Show(12);
  SwitchToHeaderView(s);
  const std::u16string& list = w.txtTitle.Text();
  struct Case {
    size_t caret;
    int page;
  };
  // Every page picked below lies in the group 10 to 19, so offsets found once serve all rows. A
  // caret anywhere in an entry picks it, up to the character before the next bullet; the end of
  // the text picks the last entry.
  const size_t third = list.find(u"●Page No. 13");
  const size_t fourth = list.find(u"●Page No. 14");
  const Case cases[] = {{0, 10},          {third, 12},  {third + 5, 12},
                        {fourth - 1, 12}, {fourth, 13}, {list.size(), 19}};
  for (const auto& c : cases) {
    w.txtTitle.SelStart = static_cast<int32_t>(c.caret);
    KeyDown(Key::Return);
    EXPECT_EQ(s.currentPage, c.page) << c.caret;
    EXPECT_EQ(w.Article.Text(), ArticleText(c.page + 1));
    EXPECT_EQ(s.displayMode, DisplayMode::HeaderList);
    EXPECT_EQ(w.txtTitle.SelText(), u"●Page No. " + DecimalText(c.page + 1));
  }
  EXPECT_EQ(s.docState, DocState::Loaded);
}

TEST_F(KeysTest, AClipToggledInTheListIsStoredBeforeAnotherPageIsPicked) {
  LoadArticles(20);
  Show(2);
  SwitchToHeaderView(s);
  // The toggle is still pending on position 2 when another entry is picked. Comparing clipCount
  // with the stored marks at the end would show a clip that was counted but never stored.
  KeyDown(Key::F1 + 8);
  w.txtTitle.SelStart = static_cast<int32_t>(w.txtTitle.Text().find(u"●Page No. 6"));
  KeyDown(Key::Return);
  EXPECT_EQ(s.currentPage, 5);
  EXPECT_EQ(MarkAt(2), ClipMark::Clipped);
  EXPECT_EQ(s.clipCount, 1);
  EXPECT_EQ(s.clipCount, MarkedPages());
}

TEST_F(KeysTest, PickingWithEditingOnKeepsTheDocumentUnchanged) {
  LoadArticles(20);
  w.mnuOptChgMode_Click(0);
  SwitchToHeaderView(s);
  w.txtTitle.SelStart = static_cast<int32_t>(w.txtTitle.Text().find(u"●Page No. 3"));
  // The pick puts new text in the article box while editing is on, which must not pass for the
  // user's edit.
  KeyDown(Key::Return);
  EXPECT_EQ(s.currentPage, 2);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(s.pageEdited, PendingChange::None);
}

TEST_F(KeysTest, DeleteIsSwallowedUnlessTheArticleIsBeingEdited) {
  LoadArticles(3);
  EXPECT_EQ(KeyDown(Key::Delete), 0);
  w.mnuOptChgMode_Click(0);
  EXPECT_EQ(KeyDown(Key::Delete), Key::Delete);
  // Editing is still on, but the list is in front, so Delete is swallowed again.
  SwitchToHeaderView(s);
  EXPECT_EQ(KeyDown(Key::Delete), 0);
}

TEST_F(KeysTest, WithoutPagesNoKeyIsHandled) {
  EXPECT_EQ(KeyDown(Key::Delete), Key::Delete);
  EXPECT_EQ(KeyDown(Key::Home), Key::Home);
  EXPECT_EQ(s.displayMode, DisplayMode::Article);
  KeyDown(Key::F1 + 8);
  EXPECT_EQ(s.clipCount, 0);
}

TEST_F(KeysTest, KeyUpInTheHeaderListSelectsTheCurrentEntryAgain) {
  LoadArticles(20);
  Show(12);
  SwitchToHeaderView(s);
  for (int16_t key : {Key::PageUp, Key::PageDown, Key::Up, Key::Down}) {
    w.txtTitle.SelStart = 3;
    w.txtTitle.SelLength = 0;
    // A key release moves no page: position 12 is selected again even after Down, while Left,
    // further on, leaves the caret where it was.
    w.Form_KeyUp(key, 0);
    EXPECT_EQ(w.txtTitle.SelText(), u"●Page No. 13") << key;
  }
  w.txtTitle.SelStart = 3;
  int16_t key = Key::Left;
  w.Form_KeyUp(key, 0);
  EXPECT_EQ(w.txtTitle.SelStart, 3);
}

// The Edit menu's shortcuts go to the menu, which acts with the state of its last drop-down;
// the text box never acts on them itself.
TEST_F(KeysTest, EditShortcutsActAsTheMenuLeftTheirEntries) {
  LoadArticles(2);
  w.mnuOptChgMode_Click(0);
  Show(0);
  w.Article.SelStart = 0;
  w.Article.SelLength = 4;
  platform.clipboard = u"old";
  w.mnuEdit_Click();
  EXPECT_EQ(KeyDown('C', Key::CtrlMask), 0);
  EXPECT_EQ(platform.clipboard, u"From");

  w.Article.SelLength = 4;
  // The entry is disabled by hand: Ctrl+X is still swallowed, yet the selected text stays.
  w.mnuEditArray[EditEntry::Cut].Enabled = false;
  EXPECT_EQ(KeyDown('X', Key::CtrlMask), 0);
  EXPECT_EQ(w.Article.Text(), ArticleText(1));

  EXPECT_EQ(KeyDown('Y', Key::CtrlMask), 0);  // Ctrl+Y deletes the selection
  EXPECT_EQ(w.Article.Text(), u" 1\r\nbody 1\r\n");
  // Ctrl+Shift+C is no shortcut, so it goes through like a plain C.
  EXPECT_EQ(KeyDown('C', Key::CtrlMask | Key::ShiftMask), 'C');
  EXPECT_EQ(KeyDown('C'), 'C');
  EXPECT_EQ(FrmArticle::EditShortcutEntry('E', Key::CtrlMask), EditEntry::CopyForReply);
  EXPECT_EQ(FrmArticle::EditShortcutEntry('V', Key::CtrlMask), EditEntry::Paste);
  EXPECT_EQ(FrmArticle::EditShortcutEntry('Z', Key::CtrlMask), -1);
}

}  // namespace
}  // namespace bextu
