/*
 * Drives the find dialog through the handlers that its menu entry and buttons call, with a
 * callback on the fake platform taking the user's place while the form is shown. The dialog copies
 * its input into the shared state s (findText, findMode, findClip, findRegex) and the article
 * window searches from there, so a test reads the outcome from s after the callback has returned.
 * The form itself stays in s.frmFind between openings. Its history, typed text and position
 * therefore carry over from one Search to the next within a test, until Form_QueryUnload drops it.
 */
#include "search/frm_find.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "search/find_article.h"
#include "state/menu_entries.h"
#include "support/document_fixture.h"

namespace bextu {
namespace {

class FrmFindTest : public DocumentTest {
 protected:
  // Three articles give the page indexes 0 to 2, and the tests rely on their bodies reading "body
  // 1" to "body 3".
  FrmFindTest() { LoadArticles(3); }

  // Opens the find dialog from the menu; `user` plays the user's part while it is shown.
  void Open(const std::function<void(FrmFind&)>& user) {
    // The cast is unchecked, so no form other than FrmFind may be shown while this callback is
    // set.
    platform.onShowModal = [&user](Form& form) { user(static_cast<FrmFind&>(form)); };
    w.mnuFindArray_Click(FindEntry::Find);
    // The callback holds user by reference, so it must not outlive this call; a later modal form
    // would otherwise call through a dangling reference.
    platform.onShowModal = nullptr;
  }

  // Opens the dialog, types `text`, sets the regular-expression box and presses `button`.
  void Search(const std::u16string& text, int16_t button = FindButton::Next, bool regex = false) {
    Open([&](FrmFind& f) {
      f.cmbFindString.SetText(text);
      f.chkRegex.Value = regex ? 1 : 0;
      f.cmdFind_Click(button);
    });
  }

  FrmArticle& w = s.frmArticle;
};

TEST_F(FrmFindTest, TheDialogHasItsCaptionsAndDesignState) {
  FrmFind f(s);
  EXPECT_EQ(f.Caption, u"bexTU:検索");
  EXPECT_EQ(f.Width, 4935);
  EXPECT_EQ(f.Height, 5970);
  EXPECT_EQ(f.lblFindString.Caption, u"検索文字列");
  EXPECT_EQ(f.chkRegex.Caption, u"正規表現(&R)");
  EXPECT_EQ(f.chkRegex.Value, 0);
  // The regular-expression box has to fit between the string box and the frame of scope buttons
  // without touching either.
  EXPECT_GT(f.chkRegex.Top, f.cmbFindString.Top + f.cmbFindString.Height);
  EXPECT_LT(f.chkRegex.Top + f.chkRegex.Height, f.fraFindMode.Top);
  EXPECT_EQ(f.optFindMode[0].Caption, u"ｱｰﾃｨｸﾙのﾍｯﾀﾞｰのみ検索");
  EXPECT_EQ(f.optFindMode[1].Caption, u"ｱｰﾃｨｸﾙのﾍｯﾀﾞｰを除いて検索");
  EXPECT_EQ(f.optFindMode[2].Caption, u"ｱｰﾃｨｸﾙ全文から検索");
  EXPECT_TRUE(f.optFindMode[2].Value);
  // The order on screen differs from the index order: button 2 (whole article) is on top, then 0
  // (header), then 1 (body).
  EXPECT_LT(f.optFindMode[2].Top, f.optFindMode[0].Top);
  EXPECT_LT(f.optFindMode[0].Top, f.optFindMode[1].Top);
  EXPECT_EQ(f.chkFindClip.Caption, u"ﾋｯﾄしたﾍﾟｰｼﾞにｸﾘｯﾌﾟをつける");
  EXPECT_EQ(f.chkFindClip.Value, 0);
  EXPECT_EQ(f.ChkDummyFindMode.Caption, f.chkFindClip.Caption);
  EXPECT_EQ(f.ChkDummyFindMode.Value, 1);
  EXPECT_FALSE(f.ChkDummyFindMode.Enabled);
  const std::u16string captions[] = {u"次を検索(&N)", u"前を検索(&P)", u"全件検索(&A)",
                                     u"ｷｬﾝｾﾙ(&C)"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.cmdFind[i].Caption, captions[i]);
  EXPECT_TRUE(f.cmdFind[FindButton::Next].Default);
  EXPECT_TRUE(f.cmdFind[FindButton::Cancel].Cancel);
}

TEST_F(FrmFindTest, OpeningTakesTheSelectionAndTheSearchSettings) {
  w.Article.SelStart = 8;
  w.Article.SelLength = 6;  // "body 1"
  s.findMode = FindMode::Body;
  // The state keeps flags as -1 and 0 while a check box holds 1 and 0, so -1 here has to appear as
  // 1 in the box.
  s.findClip = -1;
  Open([](FrmFind& f) {
    EXPECT_EQ(f.cmbFindString.Text(), u"body 1");
    EXPECT_TRUE(f.optFindMode[1].Value);
    EXPECT_FALSE(f.optFindMode[2].Value);
    EXPECT_EQ(f.chkFindClip.Value, 1);
    f.cmbFindString.SetText(u"typed");
    f.chkFindClip.Value = 0;
    // The test calls the click handler itself after setting Value, because it is the handler that
    // carries the box over to s.findClip.
    f.chkFindClip_Click();
    f.cmdFind_Click(FindButton::Cancel);
  });
  // The clip flag is stored at the click, so leaving through Cancel does not bring back the
  // earlier -1.
  EXPECT_EQ(s.findClip, 0);
  // Without a selection the text stays; nothing clears the clip box.
  w.Article.SelLength = 0;
  Open([](FrmFind& f) {
    EXPECT_EQ(f.cmbFindString.Text(), u"typed");
    EXPECT_EQ(f.chkFindClip.Value, 0);
    f.cmdFind_Click(FindButton::Cancel);
  });
  EXPECT_TRUE(platform.messages.empty());
  // Cancel leaves the search text alone: "typed" stayed in the box but never reached the state.
  EXPECT_EQ(s.findText, u"");
}

TEST_F(FrmFindTest, ScopeButtonsAndClipBoxSetTheSearchSettings) {
  FrmFind f(s);
  for (int16_t i : {0, 1, 2}) {
    f.SelectFindMode(i);
    // The modes are consecutive values from Header on, so button i stands for Header + i; button
    // 1, for example, gives Body.
    EXPECT_EQ(static_cast<int16_t>(s.findMode), static_cast<int16_t>(FindMode::Header) + i);
  }
  // The loop left button 2 selected; clearing it sets up a click handler call on a button that is
  // not selected.
  f.optFindMode[2].Value = false;
  s.findMode = FindMode::Header;
  f.optFindMode_Click(2);  // a click that leaves the button unselected changes nothing
  EXPECT_EQ(s.findMode, FindMode::Header);
  f.chkFindClip.Value = 1;
  f.chkFindClip_Click();
  EXPECT_EQ(s.findClip, -1);
}

TEST_F(FrmFindTest, AnEmptyStringIsRefusedAndTheDialogStays) {
  // The old text shows that a refused search still overwrites findText with the empty string.
  s.findText = u"old";
  Open([this](FrmFind& f) {
    f.cmbFindString.SetText(u"");
    f.cmdFind_Click(FindButton::All);
    EXPECT_TRUE(f.Visible);
    EXPECT_EQ(s.findText, u"");
    f.cmdFind_Click(FindButton::Cancel);
  });
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, u"検索文字列が指定されていません。");
  EXPECT_EQ(platform.messages[0].icon, Icon::Exclamation);
  EXPECT_EQ(platform.messages[0].title, u"bexTU:メッセージ");
  // A refused string does not enter the history.
  EXPECT_TRUE(s.frmFind->cmbFindString.List.empty());
  // Opening the Find menu refreshes its entries; with findText empty, Find Next has to be
  // disabled.
  w.mnuFind_Click();
  EXPECT_FALSE(w.mnuFindArray[FindEntry::FindNext].Enabled);
}

TEST_F(FrmFindTest, ASearchButtonHidesTheDialogAndSearches) {
  // Set beforehand to show that searching leaves the document's change state as it was.
  s.docState = DocState::Changed;
  Search(u"body 3");
  EXPECT_EQ(s.findText, u"body 3");
  EXPECT_EQ(s.currentPage, 2);
  EXPECT_FALSE(s.frmFind->Visible);
  EXPECT_EQ(s.docState, DocState::Changed);
  // Searching backwards from page 2 has to pass page 1, whose body does not match, and stop at
  // page 0.
  Search(u"body 1", FindButton::Previous);
  EXPECT_EQ(s.currentPage, 0);
  Search(u"body", FindButton::All);
  EXPECT_EQ(s.clipCount, 3);
}

TEST_F(FrmFindTest, TheHistoryKeepsElevenEntriesNewestLast) {
  std::vector<std::u16string> typed;
  for (int k = 1; k <= 11; ++k) typed.push_back(u"s" + DecimalText(k));
  for (const auto& text : typed) Search(text);
  EXPECT_EQ(s.frmFind->cmbFindString.List, typed);

  // A string already there is not added again, but the oldest entry still goes.
  Search(u"s5");
  // The list was full with s1 to s11. Searching s5 removes s1 and adds nothing, which leaves the
  // ten entries s2 to s11 with s5 still in its old place.
  std::vector<std::u16string> expected(typed.begin() + 1, typed.end());
  EXPECT_EQ(s.frmFind->cmbFindString.List, expected);

  Search(u"new");  // ten entries before: the new one is added and nothing goes
  expected.push_back(u"new");
  EXPECT_EQ(s.frmFind->cmbFindString.List, expected);
  Search(u"newer");
  // With "new" the list is back at eleven entries, so "newer" pushes out s2.
  expected.erase(expected.begin());
  expected.push_back(u"newer");
  EXPECT_EQ(s.frmFind->cmbFindString.List, expected);
}

TEST_F(FrmFindTest, AHistoryEntryIsAStringWithItsFlag) {
  // Text and flag together identify an entry: the plain "body 2" and the regular expression "body
  // 2" are two entries, the repeat in the third search adds none, and "b.dy 3" makes three.
  Search(u"body 2");
  Search(u"body 2", FindButton::Next, true);
  Search(u"body 2", FindButton::Next, true);
  Search(u"b.dy 3", FindButton::Next, true);
  EXPECT_EQ(s.frmFind->cmbFindString.List,
            (std::vector<std::u16string>{u"body 2", u"body 2", u"b.dy 3"}));
  EXPECT_EQ(s.findRegex, -1);
  EXPECT_EQ(s.currentPage, 2);

  // Choosing an entry sets the box to the entry's flag.
  Open([](FrmFind& f) {
    // The order 1, 0, 2 makes the expected flag go 1, 0, 1, so the box has to be cleared as well
    // as set.
    for (const auto& [index, value] : {std::pair{1, 1}, {0, 0}, {2, 1}}) {
      f.cmbFindString.UserChoose(index);
      f.cmbFindString_Click();
      EXPECT_EQ(f.chkRegex.Value, value);
    }
    f.cmdFind_Click(FindButton::Cancel);
  });

  // The oldest entry and its flag go together.
  for (int k = 0; k < 8; ++k) Search(u"s" + DecimalText(k));
  // Three entries and eight more fill the list to eleven, so this search removes the plain "body
  // 2". The front string reads the same afterwards, and only its flag tells that the regular
  // expression is now the oldest.
  Search(u"s9");
  Open([](FrmFind& f) {
    ASSERT_EQ(f.cmbFindString.List.front(), u"body 2");
    f.cmbFindString.UserChoose(0);
    f.cmbFindString_Click();
    EXPECT_EQ(f.chkRegex.Value, 1);
    f.cmdFind_Click(FindButton::Cancel);
  });
}

TEST_F(FrmFindTest, AWrongPatternIsToldAndTheDialogStays) {
  Open([this](FrmFind& f) {
    // The pattern has seven characters and its bracket is never closed, so the error is reported
    // at character 8, just past the end.
    f.cmbFindString.SetText(u"body [2");
    f.chkRegex.Value = 1;
    f.cmdFind_Click(FindButton::All);
    EXPECT_TRUE(f.Visible);
    EXPECT_TRUE(f.cmbFindString.List.empty());
    EXPECT_EQ(s.clipCount, 0);
    f.cmdFind_Click(FindButton::Cancel);
  });
  ASSERT_EQ(platform.messages.size(), 1u);
  // The fixed part of the message is 19 characters long; the reason that follows is left
  // unchecked.
  EXPECT_EQ(platform.messages[0].text.substr(0, 19), u"正規表現に誤りがあります（8文字目）：");
  EXPECT_EQ(platform.messages[0].title, u"bexTU:メッセージ");
  EXPECT_EQ(s.currentPage, 0);
}

TEST_F(FrmFindTest, TheDialogStaysLoadedUntilItsCloseBox) {
  s.frmArticle.Left = 1500;
  s.frmArticle.Top = -300;
  Search(u"first");
  // Kept only to compare addresses, which shows that the second search uses the same form object.
  FrmFind* form = s.frmFind.get();
  EXPECT_EQ(form->Left, 1500);
  // The dialog takes the article window's position on its first opening, but a negative top is
  // raised to 0.
  EXPECT_EQ(form->Top, 0);
  form->Left = 4000;  // moved by the user
  Search(u"second");
  EXPECT_EQ(s.frmFind.get(), form);
  EXPECT_EQ(form->Left, 4000);
  EXPECT_EQ(form->cmbFindString.List.size(), 2u);

  // Closing by the close box destroys the form, so the next opening builds a new one with an empty
  // history and places it by the article window again.
  Open([](FrmFind& f) { f.Form_QueryUnload(); });
  EXPECT_EQ(s.frmFind, nullptr);
  Open([](FrmFind& f) {
    EXPECT_TRUE(f.cmbFindString.List.empty());
    EXPECT_EQ(f.cmbFindString.Text(), u"");
    EXPECT_EQ(f.Left, 1500);
    f.cmdFind_Click(FindButton::Cancel);
  });
}

}  // namespace
}  // namespace bextu
