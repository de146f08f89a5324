/*
 * Checks what a click on a net in the options menu does to the window and the document. Each test
 * clicks one entry of mnuOptModeArray and then compares the state record with what the window
 * shows. A click on another net with a document loaded asks first, so those tests queue the answer
 * before they click.
 */
#include <gtest/gtest.h>

#include "app/startup.h"
#include "paging/document.h"
#include "state/app_state.h"
#include "support/fake_platform.h"

namespace bextu {
namespace {

// A window with two nets, the first chosen, and a loaded log of three pages on page 2.
class NetChoiceTest : public ::testing::Test {
 protected:
  NetChoiceTest() {
    SetDefaultSettings(s);
    s.nets.netName[1] = u"NIFTY";
    w.ScaleWidth = 9000;
    w.ScaleHeight = 4000;
    w.mnuOpt_Click();
  }

  // Fills the state by hand, without reading a file, and leaves lblPageInfo as it was. currentPage
  // counts from 0, so 1 of 3 pages reads as 2/3 once UpdatePageInfo runs.
  void LoadDocument() {
    s.docState = DocState::Loaded;
    s.docDir = u"/logs/";
    s.docName = u"0601.log";
    s.pageCount = 3;
    s.currentPage = 1;
    w.Article.Enabled = true;
    w.Article.SetText(u"From a\r\n");
    UpdateCaption(s);
  }

  FakePlatform fake;
  AppState s{fake};
  FrmArticle& w = s.frmArticle;
};

TEST_F(NetChoiceTest, ChoosingTheCurrentNetDoesNothing) {
  LoadDocument();
  w.mnuOptModeArray_Click(0);
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(s.currentNet, 0);
  EXPECT_EQ(w.Article.Height, 4815);  // not laid out again
  EXPECT_EQ(w.Caption, u"bexTU:UNIX-MAIL [0601.log]");
}

TEST_F(NetChoiceTest, CancelKeepsTheDocumentAndTheNet) {
  LoadDocument();
  fake.answers.push_back(Answer::Cancel);
  w.mnuOptModeArray_Click(1);
  ASSERT_EQ(fake.messages.size(), 1u);
  const ShownMessage& m = fake.messages[0];
  EXPECT_EQ(m.text, u"現在処理中のログを破棄します。\nよろしいですか？");
  EXPECT_EQ(m.buttons, Buttons::OkCancel);
  EXPECT_EQ(m.icon, Icon::None);
  EXPECT_EQ(m.title, u"bexTU");
  EXPECT_EQ(s.currentNet, 0);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(s.docName, u"0601.log");
  EXPECT_EQ(w.Article.Text(), u"From a\r\n");
  EXPECT_TRUE(w.mnuOptModeArray[0].Checked);
  EXPECT_FALSE(w.mnuOptModeArray[1].Checked);
  EXPECT_EQ(w.Caption, u"bexTU:UNIX-MAIL [0601.log]");
  EXPECT_EQ(w.lblPageInfo.Caption, u"2/3");
  // ScaleHeight 4000 less the 480 of the button strip gives 3520: the layout runs after Cancel
  // too.
  EXPECT_EQ(w.Article.Height, 3520);
}

TEST_F(NetChoiceTest, OkDiscardsTheDocumentAndChangesTheNet) {
  LoadDocument();
  fake.answers.push_back(Answer::Ok);
  w.mnuOptModeArray_Click(1);
  EXPECT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(s.currentNet, 1);
  EXPECT_EQ(s.docState, DocState::None);
  EXPECT_EQ(s.docName, u"");
  EXPECT_EQ(s.pageCount, 0);
  EXPECT_EQ(s.pendingName, u"");  // the log is not paged again by itself
  EXPECT_EQ(w.Article.Text(), u"");
  EXPECT_FALSE(w.mnuOptModeArray[0].Checked);
  EXPECT_TRUE(w.mnuOptModeArray[1].Checked);
  EXPECT_EQ(w.Caption, u"bexTU:NIFTY");
  // With pageCount 0 the label shows 0 for the page as well, not currentPage + 1.
  EXPECT_EQ(w.lblPageInfo.Caption, u"0/0");
  EXPECT_EQ(w.Article.Height, 3520);
  EXPECT_EQ(w.Arrow[0].Top, 3520);
}

// No answer is queued and docState is left as a new state record has it, so the click goes
// straight to the other net.
TEST_F(NetChoiceTest, WithoutADocumentTheNetChangesWithoutAsking) {
  w.mnuOptModeArray_Click(1);
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_EQ(s.currentNet, 1);
  EXPECT_FALSE(w.mnuOptModeArray[0].Checked);
  EXPECT_TRUE(w.mnuOptModeArray[1].Checked);
  EXPECT_EQ(w.Caption, u"bexTU:NIFTY");
  EXPECT_EQ(w.lblPageInfo.Caption, u"0/0");
  EXPECT_EQ(w.Article.Height, 3520);
}

}  // namespace
}  // namespace bextu
