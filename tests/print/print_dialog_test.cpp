/*
 * Drives the print dialog as a user would, on a document of five articles, by changing its
 * controls and then calling the matching event handlers by hand. Tests that depend on the state of
 * the document set it first and then load a form of their own, because the dialog takes its page
 * numbers, position and choices from that state while loading. Tests of a whole opening go through
 * OpenPrintDialog, with platform.onShowModal playing the user while the form is up. These also
 * check that nothing reaches the printer.
 */
#include "print/frm_print.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "print/print_job.h"
#include "support/document_fixture.h"

namespace bextu {
namespace {

class PrintDialogTest : public DocumentTest {
 protected:
  PrintDialogTest() {
    // The articles come before the dialog, which reads the page count when it loads.
    LoadArticles(5);
    dialog = std::make_unique<FrmPrint>(s);
    EnsureLoaded(*dialog);
  }

  // The user types `text` into `box`, replacing what it held.
  static void Type(TextBox& box, std::u16string text) {
    // Taken before the move: inside one call the order of the arguments is unspecified, and the
    // text could already be empty when its size is read.
    const auto caret = static_cast<int32_t>(text.size());
    box.UserEdit(std::move(text), caret, 0);
  }

  std::unique_ptr<FrmPrint> dialog;
};

// Touching the edge of the container still counts as inside.
bool Inside(const Control& c, int32_t width, int32_t height) {
  return c.Left >= 0 && c.Top >= 0 && c.Left + c.Width <= width && c.Top + c.Height <= height;
}

// The comparisons are strict, so controls that only share an edge do not overlap: one that ends at
// 100 and one that starts at 100 are fine.
bool Overlap(const Control& a, const Control& b) {
  return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
         b.Top < a.Top + a.Height;
}

// What a user meets: the captions, every control inside its form or frame and none over another.
TEST_F(PrintDialogTest, ItsControlsFitTheFormAndTheFrame) {
  FrmPrint& f = *dialog;
  EXPECT_EQ(f.Caption, u"bexTU:印刷");
  EXPECT_EQ(f.fraPrintMode.Caption, u"印刷範囲");
  EXPECT_EQ(f.optPrintMode[0].Caption, u"ﾍﾟｰｼﾞ範囲指定");
  EXPECT_EQ(f.optPrintMode[2].Caption, u"ｸﾘｯﾌﾟをつけたﾍﾟｰｼﾞ");
  EXPECT_EQ(f.lblPrintPage[0].Caption, u"開始ﾍﾟｰｼﾞ");
  EXPECT_EQ(f.lblPrintPage[1].Caption, u"終了ﾍﾟｰｼﾞ");
  EXPECT_EQ(f.lblLineTab.Caption, u"左余白(ｽﾍﾟｰｽ数)");
  EXPECT_EQ(f.chkPrint.Caption, u"表示ﾍﾟｰｼﾞごとに改ページする");
  EXPECT_EQ(f.cmdOKCAN[0].Caption, u"&OK");
  EXPECT_EQ(f.cmdOKCAN[1].Caption, u"ｷｬﾝｾﾙ(&C)");
  EXPECT_TRUE(f.cmdOKCAN[0].Default);
  EXPECT_TRUE(f.cmdOKCAN[1].Cancel);
  EXPECT_GT(f.cmdOKCAN[0].Left, f.cmdOKCAN[1].Left);
  // The controls in the frame are placed relative to the frame, so the two groups are measured
  // against different sizes and never compared with each other.
  const std::vector<const Control*> outside{&f.fraPrintMode, &f.lblLineTab,  &f.txtLineTab,
                                            &f.chkPrint,     &f.cmdOKCAN[0], &f.cmdOKCAN[1]};
  const std::vector<const Control*> inFrame{
      &f.optPrintMode[0], &f.optPrintMode[1], &f.optPrintMode[2], &f.lblPrintPage[0],
      &f.lblPrintPage[1], &f.txtPrintPage[0], &f.txtPrintPage[1]};
  for (const auto& [controls, width, height] :
       {std::tuple{outside, f.ScaleWidth, f.ScaleHeight},
        std::tuple{inFrame, f.fraPrintMode.Width, f.fraPrintMode.Height}}) {
    for (size_t i = 0; i < controls.size(); ++i) {
      EXPECT_TRUE(Inside(*controls[i], width, height)) << i;
      // Starting at i + 1 tests each pair once and no control against itself.
      for (size_t j = i + 1; j < controls.size(); ++j) {
        EXPECT_FALSE(Overlap(*controls[i], *controls[j])) << i << " " << j;
      }
    }
  }
}

TEST_F(PrintDialogTest, LoadOffersTheWholeDocumentAndTheShownPage) {
  // The new form must take its place from the article window: the negative Top is raised to 0,
  // while the Left of 900 is kept.
  s.frmArticle.Top = -300;
  s.frmArticle.Left = 900;
  // Counts from 0, so this is the page that the option's caption below calls 3.
  Show(2);
  FrmPrint f(s);
  EnsureLoaded(f);
  EXPECT_EQ(f.Top, 0);
  EXPECT_EQ(f.Left, 900);
  for (const TextBox& box : f.txtPrintPage) {
    EXPECT_EQ(box.Height, platform.lineHeight + 120) << "one line inside the border";
    EXPECT_FALSE(box.Enabled);
    EXPECT_EQ(box.Alignment, 1);
  }
  EXPECT_EQ(f.txtPrintPage[0].Text(), u" 1");
  EXPECT_EQ(f.txtPrintPage[1].Text(), u" 5");
  EXPECT_EQ(f.optPrintMode[1].Caption, u"表示中のページ(3ﾍﾟｰｼﾞ)");
  EXPECT_FALSE(f.optPrintMode[0].Value);
  EXPECT_TRUE(f.optPrintMode[1].Value);
  EXPECT_FALSE(f.optPrintMode[2].Value);
  EXPECT_FALSE(f.optPrintMode[2].Enabled);
  EXPECT_EQ(f.txtLineTab.Text(), u"8");
  EXPECT_EQ(f.chkPrint.Value, 0);
  f.Form_Activate();
  EXPECT_EQ(f.ActiveControl, &f.cmdOKCAN[0]);
}

TEST_F(PrintDialogTest, TheClippedPagesCanBeChosenOnlyWithClips) {
  // Set before the form is created, since loading decides whether the option is enabled. Without a
  // clip it stays disabled, as the test above shows.
  SetMark(3, ClipMark::Found);
  FrmPrint f(s);
  EnsureLoaded(f);
  EXPECT_TRUE(f.optPrintMode[2].Enabled);
}

TEST_F(PrintDialogTest, OnlyTheRangeChoiceEnablesThePageBoxes) {
  // Going back to 0 between 1 and 2 shows that the boxes are enabled again, and that choice 2
  // disables them by itself.
  for (int16_t choice : {0, 1, 0, 2}) {
    SelectOption(dialog->optPrintMode, static_cast<size_t>(choice));
    dialog->optPrintMode_Click(choice);
    for (const TextBox& box : dialog->txtPrintPage) EXPECT_EQ(box.Enabled, choice == 0) << choice;
  }
}

TEST_F(PrintDialogTest, EveryOpeningStartsAfresh) {
  int openings = 0;
  // Runs once for each opening. It checks the starting values first and then changes them, so
  // anything kept from the first opening would fail the checks in the second.
  platform.onShowModal = [&](Form& form) {
    // A cast to a reference throws std::bad_cast if some other form is shown.
    auto& f = dynamic_cast<FrmPrint&>(form);
    ++openings;
    EXPECT_EQ(f.txtPrintPage[0].Text(), u" 1");
    EXPECT_EQ(f.txtLineTab.Text(), u"8");
    EXPECT_EQ(f.chkPrint.Value, 0);
    EXPECT_TRUE(f.optPrintMode[1].Value);
    Type(f.txtLineTab, u"3");
    f.chkPrint.Value = 1;
    SelectOption(f.optPrintMode, 0);
    f.cmdOKCAN_Click(OkCancel::Cancel);
    EXPECT_FALSE(f.Visible);
  };
  OpenPrintDialog(s);
  OpenPrintDialog(s);
  // Shows that the checks inside the callback really ran.
  EXPECT_EQ(openings, 2);
  EXPECT_TRUE(platform.printerCalls.empty());
}

TEST_F(PrintDialogTest, FocusSelectsTheWholeNumber) {
  // The leading blank is selected too, which makes the length 3.
  Type(dialog->txtPrintPage[1], u" 42");
  dialog->txtPrintPage_GotFocus(1);
  EXPECT_EQ(dialog->txtPrintPage[1].SelStart, 0);
  EXPECT_EQ(dialog->txtPrintPage[1].SelLength, 3);
  dialog->txtLineTab_GotFocus();
  EXPECT_EQ(dialog->txtLineTab.SelLength, 1);
}

// How the user's text in the page boxes is corrected, in a document of five pages.
struct BoxCase {
  const char16_t* first;
  const char16_t* last;
  int16_t box;  // the box left, or in which Enter is pressed
  bool enter;
  const char16_t* firstAfter;
  const char16_t* lastAfter;
};

TEST_F(PrintDialogTest, PageBoxesAreCorrectedWhenLeftOrOnEnter) {
  // A number is limited but not rounded, so 2.5 stays 2.5. Text without a number reads as 0 and is
  // raised to the lower limit, which is 1 in the first box and the first page in the last box: "2"
  // and "abc" give "2" and "2". "1e999" reads as infinity and comes down to the page count, 5.
  const BoxCase cases[] = {
      // Leaving the first page box: the number, at least 1, at most the page count.
      {u"0", u"5", 0, false, u"1", u"5"},
      {u"-3", u"5", 0, false, u"1", u"5"},
      {u"abc", u"5", 0, false, u"1", u"5"},
      {u"", u"5", 0, false, u"1", u"5"},
      {u"0.5", u"5", 0, false, u"1", u"5"},
      {u" 2.5", u"5", 0, false, u"2.5", u"5"},
      {u"2.50", u"5", 0, false, u"2.5", u"5"},
      {u"  +3abc", u"5", 0, false, u"3", u"5"},
      {u"7", u"5", 0, false, u"5", u"5"},
      {u"1e3", u"5", 0, false, u"5", u"5"},
      {u"1e999", u"5", 0, false, u"5", u"5"},
      {u"4", u"2", 0, false, u"4", u"2"},  // the last page box is not touched
      // Leaving the last page box: at most the page count, and not below the first page.
      {u"1", u"9", 1, false, u"1", u"5"},
      {u"1", u" 3.5 ", 1, false, u"1", u"3.5"},
      {u"2", u"1", 1, false, u"2", u"2"},
      {u"2", u"abc", 1, false, u"2", u"2"},
      {u"2.5", u"2", 1, false, u"2.5", u"2.5"},
      {u"1", u"-1e999", 1, false, u"1", u"1"},
      {u"1", u"0", 1, false, u"1", u"1"},
      // Enter in the first page box corrects the range but does not rewrite the number.
      {u" 2.50", u"5", 0, true, u" 2.50", u"5"},
      {u"abc", u"5", 0, true, u"1", u"5"},
      {u"8", u"5", 0, true, u"5", u"5"},
      // Enter in the last page box.
      {u"1", u"9", 1, true, u"1", u"5"},
      {u"3", u"abc", 1, true, u"3", u"3"},
      {u"1", u" 4", 1, true, u"1", u" 4"},
  };
  for (const BoxCase& c : cases) {
    // Each row gets a new form, so no correction carries over from the row before.
    FrmPrint f(s);
    EnsureLoaded(f);
    Type(f.txtPrintPage[0], c.first);
    Type(f.txtPrintPage[1], c.last);
    if (c.enter) {
      int16_t key = Key::Return;
      // The handler takes the key by reference and sets it to 0 to use it up. Otherwise Enter
      // would also press the default button, OK.
      f.txtPrintPage_KeyDown(c.box, key, 0);
      EXPECT_EQ(key, 0) << "Enter presses no button";
      // Enter leads from the first box to the last and from there to OK. The cast gives both
      // branches a common pointer type.
      EXPECT_EQ(f.ActiveControl,
                c.box == 0 ? static_cast<const Control*>(&f.txtPrintPage[1]) : &f.cmdOKCAN[0]);
    } else {
      f.txtPrintPage_LostFocus(c.box);
    }
    const std::u16string trace = std::u16string(c.first) + u" | " + c.last;
    EXPECT_EQ(f.txtPrintPage[0].Text(), c.firstAfter) << U16ToUtf8(trace);
    EXPECT_EQ(f.txtPrintPage[1].Text(), c.lastAfter) << U16ToUtf8(trace);
  }
}

TEST_F(PrintDialogTest, TheMarginIsWrittenAsItsNumberWithoutARangeCheck) {
  // The text is replaced by the number at its start, so "2e1x" becomes 20 and an empty box 0.
  // Negative and very large margins stay as they are.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"abc", u"0"},       {u" 12", u"12"},      {u"-3.5", u"-3.5"}, {u"08", u"8"},
      {u"0", u"0"},         {u"99999", u"99999"}, {u"2e1x", u"20"},   {u"", u"0"},
      {u"1e999", u"1e999"},  // beyond every number: kept, and the job refuses it
  };
  for (const auto& [typed, after] : cases) {
    // Leaving the box and pressing Enter must give the same text; Enter also moves the focus to
    // OK.
    for (bool enter : {false, true}) {
      FrmPrint f(s);
      EnsureLoaded(f);
      Type(f.txtLineTab, typed);
      if (enter) {
        int16_t key = Key::Return;
        f.txtLineTab_KeyDown(key, 0);
        EXPECT_EQ(key, 0);
        EXPECT_EQ(f.ActiveControl, &f.cmdOKCAN[0]);
      } else {
        f.txtLineTab_LostFocus();
      }
      EXPECT_EQ(f.txtLineTab.Text(), after) << U16ToUtf8(typed) << " " << enter;
    }
  }
}

TEST_F(PrintDialogTest, DownPutsTheCaretAtTheStart) {
  for (TextBox* box : {&dialog->txtPrintPage[0], &dialog->txtPrintPage[1], &dialog->txtLineTab}) {
    // Starts with the caret away from the start and one character selected, so that both checks
    // below need the handler to act.
    box->SelStart = 2;
    box->SelLength = 1;
    int16_t key = Key::Down;
    if (box == &dialog->txtLineTab) {
      dialog->txtLineTab_KeyDown(key, 0);
    } else {
      dialog->txtPrintPage_KeyDown(box == &dialog->txtPrintPage[0] ? 0 : 1, key, 0);
    }
    EXPECT_EQ(box->SelStart, 0);
    EXPECT_EQ(box->SelLength, 0);
  }
  int16_t other = Key::Left;
  dialog->txtLineTab_KeyDown(other, 0);
  EXPECT_EQ(other, Key::Left) << "other keys go on to the box";
}

TEST_F(PrintDialogTest, CancelAndTheCloseBoxPrintNothing) {
  for (bool closeBox : {false, true}) {
    platform.onShowModal = [&](Form& form) {
      auto& f = dynamic_cast<FrmPrint&>(form);
      // Called by hand, because showing the form here only runs this callback.
      f.Form_Activate();
      if (closeBox) {
        // Closing the window must hide the form just as Cancel does.
        f.Form_QueryUnload();
      } else {
        f.cmdOKCAN_Click(OkCancel::Cancel);
      }
      EXPECT_FALSE(f.Visible);
    };
    OpenPrintDialog(s);
  }
  // One form for each way of closing, so the callback ran both times.
  EXPECT_EQ(platform.modalForms.size(), 2u);
  EXPECT_TRUE(platform.printerCalls.empty());
  EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace bextu
