/*
 * Drives the dialog that splits a pending log into pages, without a real window. Prepare writes
 * the log, sets the pending names and loads the form; ShowModal then runs the form's own handlers.
 * The onDoEvents callback plays the user at each yield, which is the only point where a click, a
 * close or a timer tick can come in during paging.
 */
#include "state/frm_read_log.h"

#include "paging/paging_fixture.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

class FrmReadLogTest : public PagingTest {
 protected:
  // Sets the pending log to a mailbox of `messages` messages and loads the dialog.
  void Prepare(int messages) {
    std::string log;
    // Each message is two lines long; the yield counts expected below depend on that.
    for (int i = 0; i < messages; ++i) log += "From " + std::to_string(i) + "\r\nbody\r\n";
    WriteBytes("0601.log", log);
    s.pendingDir = Utf8ToU16(dir.string()) + kFolderSeparator;
    s.pendingName = u"0601.log";
    s.docName = u"0601.log";
    s.frmReadLog = std::make_unique<FrmReadLog>(s);
    EnsureLoaded(*s.frmReadLog);
  }
  FrmReadLog& form() { return *s.frmReadLog; }
};

TEST_F(FrmReadLogTest, LoadCentresTheFormAndStartsTheTimer) {
  Prepare(1);
  EXPECT_EQ(form().Caption, u"bexTU:ﾍﾟｰｼﾞ処理");
  EXPECT_EQ(form().Width, 4455);
  EXPECT_EQ(form().Height, 1605);
  // Each half is truncated separately: 7200 - 802 = 6398 here, and 9600 - 2227 = 7373 for Left.
  EXPECT_EQ(form().Top, platform.screenHeight / 2 - 1605 / 2);
  EXPECT_EQ(form().Left, platform.screenWidth / 2 - 4455 / 2);
  EXPECT_EQ(form().timHasami.Interval, 300);
  EXPECT_EQ(form().lblPageCountTag.Caption, u"ページ数:");
  EXPECT_EQ(form().lblPageCount.Caption, u"0");
  EXPECT_EQ(form().cmdCancel.Caption, u"ｷｬﾝｾﾙ(&C)");
  EXPECT_TRUE(form().ImgHasami1.Visible);
  EXPECT_FALSE(form().ImgHasami2.Visible);
  EXPECT_FALSE(form().ImgHasami2.Enabled);
}

TEST_F(FrmReadLogTest, ActivatePagesThePendingLogAndShowsProgress) {
  Prepare(25);
  std::vector<std::u16string> counts;
  std::vector<bool> firstImage;
  platform.onDoEvents = [&](int) {
    counts.push_back(form().lblPageCount.Caption);
    // No timer runs in the fake, so the tick is fired by hand, after the count has been taken.
    form().timHasami_Timer();
    firstImage.push_back(form().ImgHasami1.Visible);
    EXPECT_NE(form().ImgHasami1.Visible, form().ImgHasami2.Visible);
    EXPECT_EQ(form().ImgHasami1.Visible, form().ImgHasami1.Enabled);
  };
  platform.ShowModal(form());
  EXPECT_EQ(form().lblComment.Caption, u"[0601.log]をﾍﾟｰｼﾞ処理中");
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(s.pageCount, 25);
  EXPECT_FALSE(form().Visible);
  EXPECT_EQ(s.frmArticle.Caption, u"bexTU:UNIX-MAIL [0601.log]");
  EXPECT_EQ(s.frmArticle.lblPageInfo.Caption, u"1/25");
  // Two lines are fed at each of the insertion positions 9 and 19.
  EXPECT_EQ(counts, (std::vector<std::u16string>{u"10", u"10", u"20", u"20"}));
  // The first image starts visible, so the first of the four ticks hides it and the rest
  // alternate.
  EXPECT_EQ(firstImage, (std::vector<bool>{false, true, false, true}));
}

TEST_F(FrmReadLogTest, CancelAtAYieldLeavesNoDocument) {
  Prepare(100);
  platform.onDoEvents = [&](int n) {
    if (n == 3) form().cmdCancel_Click();
  };
  // Copied before the dialog runs, because cancelling empties pendingName.
  std::u16string path = s.pendingDir + s.pendingName;
  platform.ShowModal(form());
  EXPECT_EQ(platform.LastMessage(), path + u"の読み込みを中止しました。");
  EXPECT_EQ(platform.messages.back().icon, Icon::Exclamation);
  EXPECT_EQ(s.docState, DocState::None);
  EXPECT_EQ(s.pageCount, 0);
  EXPECT_TRUE(s.pendingName.empty());
  // Pages were already counted by the third yield; cancelling must discard their file as well.
  EXPECT_TRUE(PageFiles().empty());
  EXPECT_EQ(s.frmArticle.lblPageInfo.Caption, u"0/0");
  EXPECT_EQ(s.frmArticle.Caption, u"bexTU:UNIX-MAIL");
  EXPECT_FALSE(form().Visible);
}

TEST_F(FrmReadLogTest, ClosingTheWindowCancelsLikeTheButton) {
  Prepare(30);
  platform.onDoEvents = [&](int n) {
    if (n == 1) form().Form_QueryUnload();
  };
  platform.ShowModal(form());
  EXPECT_EQ(platform.LastMessage(), s.tempDir + u"0601.log" + u"の読み込みを中止しました。");
  EXPECT_EQ(s.docState, DocState::None);
}

TEST_F(FrmReadLogTest, ACountIsShownOnlyWhileTheDialogIsVisible) {
  Prepare(1);
  form().Visible = false;
  std::string log;
  for (int i = 0; i < 12; ++i) log += "From " + std::to_string(i) + "\r\n";
  WriteBytes("other.log", log);
  int16_t position = 0;
  // Read directly, not through the dialog, which is loaded but hidden. Messages of one line give a
  // single yield at insertion position 9, where two-line messages give two.
  ASSERT_EQ(ReadLogFile(s, PathOf("other.log"), position), 0);
  EXPECT_EQ(platform.yields, 1);
  EXPECT_EQ(form().lblPageCount.Caption, u"0");
}

}  // namespace
}  // namespace bextu
