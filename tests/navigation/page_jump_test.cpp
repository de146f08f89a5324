/*
 * Tests the page jump form by itself and through the Find menu of the main window. Tests of
 * layout, opening place and keys build the form directly and call its handlers. The others install
 * platform.onShowModal, which plays the user while the form is up, then click the menu entry and
 * check the page, display mode and document state in s. The user types page numbers from one,
 * while s.currentPage counts from zero.
 */
#include "navigation/frm_page_jump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation/display_switch.h"
#include "state/menu_entries.h"
#include "support/document_fixture.h"
#include "view/header_view.h"

namespace bextu {
namespace {

class PageJumpTest : public DocumentTest {
 protected:
  // Opens the page jump from the Find menu; the user types `typed` and presses `button`.
  void Jump(const std::u16string& typed, int16_t button = 0) {
    // This must be set before the menu click, which runs the whole dialog. It refers to Jump's own
    // arguments, so it serves this one call only.
    platform.onShowModal = [&](Form& form) {
      // The cast to a reference throws if the menu opened some other form.
      auto& jump = dynamic_cast<FrmPageJump&>(form);
      // Text and height are read before activation and typing, to catch what the opener set. The
      // selection is read after Form_Activate, which makes it.
      seenText = jump.txtNewPage.Text();
      seenHeight = jump.txtNewPage.Height;
      jump.Form_Activate();
      seenSelLength = jump.txtNewPage.SelLength;
      jump.txtNewPage.UserEdit(typed, static_cast<int32_t>(typed.size()), 0);
      jump.cmdOKCAN_Click(button);
      EXPECT_FALSE(jump.Visible);
    };
    s.frmArticle.mnuFindArray_Click(FindEntry::PageJump);
  }

  // What the form held before the user typed, from the latest Jump.
  std::u16string seenText;
  int32_t seenHeight = 0;
  int32_t seenSelLength = 0;
};

bool Inside(const Control& c, int32_t width, int32_t height) {
  // Touching the border still counts as inside: Left 10 and Width 90 fit a width of 100.
  return c.Left >= 0 && c.Top >= 0 && c.Left + c.Width <= width && c.Top + c.Height <= height;
}

bool Overlap(const Control& a, const Control& b) {
  // The comparisons are strict, so controls that only share an edge do not overlap: one ending at
  // 100 and one starting at 100 pass.
  return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
         b.Top < a.Top + a.Height;
}

// What a user meets: every control in the inner area and none over another, Enter answered by OK
// and Esc by Cancel.
TEST_F(PageJumpTest, ItsControlsFitTheFormAndEnterAndEscGoToOkAndCancel) {
  FrmPageJump f(s);
  EXPECT_EQ(f.Caption, u"bexTU:ページジャンプ");
  EXPECT_EQ(f.lblPageJunp.Caption, u"Page No.");
  const std::vector<const Control*> controls{&f.lblPageJunp, &f.txtNewPage, &f.cmdOKCAN[0],
                                             &f.cmdOKCAN[1]};
  for (size_t i = 0; i < controls.size(); ++i) {
    EXPECT_TRUE(Inside(*controls[i], f.ScaleWidth, f.ScaleHeight)) << i;
    // Starting at i + 1 tests each pair once and never a control against itself.
    for (size_t j = i + 1; j < controls.size(); ++j) {
      EXPECT_FALSE(Overlap(*controls[i], *controls[j])) << i << " " << j;
    }
  }
  EXPECT_LE(f.ScaleWidth, f.Width);
  EXPECT_LE(f.ScaleHeight, f.Height);
  EXPECT_EQ(f.cmdOKCAN[0].Caption, u"&OK");
  EXPECT_EQ(f.cmdOKCAN[1].Caption, u"ｷｬﾝｾﾙ(&C)");
  EXPECT_TRUE(f.cmdOKCAN[0].Default && !f.cmdOKCAN[0].Cancel);
  EXPECT_TRUE(f.cmdOKCAN[1].Cancel && !f.cmdOKCAN[1].Default);
}

TEST_F(PageJumpTest, ItOpensAtTheMainWindowsCornerWithTheNumberSelected) {
  s.frmArticle.Left = 1500;
  // A negative top is raised to 0, while the left edge is taken over as it is.
  s.frmArticle.Top = -200;
  FrmPageJump f(s);
  EnsureLoaded(f);
  EXPECT_EQ(f.Left, 1500);
  EXPECT_EQ(f.Top, 0);
  f.txtNewPage.SetText(u" 12");
  // Set beforehand so that the reset by Form_Activate can be seen. Return then sets it again and
  // zeroes the key, which is passed by reference.
  f.focusOk = true;
  f.Form_Activate();
  EXPECT_FALSE(f.focusOk);
  EXPECT_EQ(f.txtNewPage.SelText(), u" 12");
  int16_t key = Key::Return;
  f.txtNewPage_KeyDown(key, 0);
  EXPECT_TRUE(f.focusOk);
  EXPECT_EQ(key, 0);
}

TEST_F(PageJumpTest, TheFindMenuOpensItWithTheCurrentNumber) {
  LoadArticles(10);
  Show(4);
  platform.lineHeight = 255;
  Jump(u" 5");
  // Position 4 is offered as number 5 with a space before it, so two characters are selected.
  EXPECT_EQ(seenText, u" 5");
  EXPECT_EQ(seenHeight, 255);
  EXPECT_EQ(seenSelLength, 2);
  ASSERT_EQ(platform.modalForms.size(), 1u);
}

TEST_F(PageJumpTest, TheNumberIsReadByTheLeadingNumberRule) {
  struct Case {
    std::u16string typed;
    int position;
  };
  // One is subtracted before rounding, and halves go to the even number: 2.5 gives 1.5 and so
  // position 2, 3.5 gives 2.5 and also 2, 4.5 gives 3.5 and so 4. Text without a leading number
  // counts as 0. Results outside 0 to 9 go to the nearest end, even for 1e400.
  const Case cases[] = {
      {u"", 0},    {u"abc", 0},         {u"0", 0},     {u"-3", 0},
      {u" 7", 6},  {u"7abc", 6},        {u"2.5", 2},   {u"3.5", 2},
      {u"4.5", 4}, {u"1.4", 0},         {u"1e1", 9},   {u"10", 9},
      {u"11", 9},  {u"99999999999", 9}, {u"1e400", 9}, {u"-99999999999", 0},
  };
  LoadArticles(10);
  for (const auto& c : cases) {
    // Starting from 4 each time exposes a jump that did nothing, in every case except 4.5, which
    // ends there anyway.
    Show(4);
    Jump(c.typed);
    EXPECT_EQ(s.currentPage, c.position) << U16ToUtf8(c.typed);
    EXPECT_EQ(s.frmArticle.Article.Text(), ArticleText(c.position + 1));
    EXPECT_EQ(s.frmArticle.lblPageInfo.Caption, DecimalText(c.position + 1) + u"/10");
  }
  // Unreadable and out-of-range input is settled silently, with no message box.
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(PageJumpTest, CancelChangesNothing) {
  LoadArticles(10);
  Show(4);
  SwitchToHeaderView(s);
  Jump(u"8", 1);
  EXPECT_EQ(s.currentPage, 4);
  EXPECT_EQ(s.displayMode, DisplayMode::HeaderList);
}

TEST_F(PageJumpTest, TheCloseBoxClosesLikeCancel) {
  LoadArticles(10);
  Show(4);
  platform.onShowModal = [](Form& form) {
    auto& jump = dynamic_cast<FrmPageJump&>(form);
    jump.txtNewPage.UserEdit(u"8", 1, 0);
    // No button is pressed; the typed 8 must be dropped all the same.
    jump.Form_QueryUnload();
    EXPECT_FALSE(jump.Visible);
  };
  s.frmArticle.mnuFindArray_Click(FindEntry::PageJump);
  EXPECT_EQ(s.currentPage, 4);
}

TEST_F(PageJumpTest, FromTheHeaderListItAlwaysReturnsToTheArticle) {
  LoadArticles(10);
  Show(4);
  SwitchToHeaderView(s);
  // Number 5 is the page already current, yet the jump must still leave the list.
  Jump(u"5");
  EXPECT_EQ(s.currentPage, 4);
  EXPECT_EQ(s.displayMode, DisplayMode::Article);
  EXPECT_TRUE(s.frmArticle.Article.Visible);
  SwitchToHeaderView(s);
  Jump(u"9");
  EXPECT_EQ(s.currentPage, 8);
  EXPECT_EQ(s.displayMode, DisplayMode::Article);
}

TEST_F(PageJumpTest, AJumpWritesBackAnEditAndKeepsTheDocumentState) {
  LoadArticles(10);
  s.frmArticle.mnuOptChgMode_Click(0);
  // A jump without an edit leaves the state Loaded. After the edit, the next jump must store the
  // text at position 5 before it shows another page.
  Jump(u"6");
  EXPECT_EQ(s.currentPage, 5);
  EXPECT_EQ(s.docState, DocState::Loaded);
  s.frmArticle.Article.UserEdit(u"From 6\r\nnew\r\n", 0, 0);
  Jump(u"2");
  EXPECT_EQ(TextAt(5), u"From 6\r\nnew\r\n");
  EXPECT_EQ(s.currentPage, 1);
  EXPECT_EQ(s.docState, DocState::Changed);
}

}  // namespace
}  // namespace bextu
