/*
 * Checks how CommonDialog turns its properties into a request to the platform and takes the answer
 * back. FakePlatform stands in for the user: a test queues the answers, calls a Show method, then
 * looks at the recorded request and the properties. The properties stay set from one call to the
 * next, which callers rely on, and a cancelled dialog leaves them untouched.
 */
#include "state/common_dialog.h"

#include <gtest/gtest.h>

#include "state/app_state.h"
#include "support/fake_platform.h"

namespace bextu {
namespace {

using Filters = std::vector<std::pair<std::u16string, std::u16string>>;

// `dlg` refers to the dialog inside `s`, so it has to be declared after `s`, just as `s` comes
// after `fake`.
class CommonDialogTest : public ::testing::Test {
 protected:
  FakePlatform fake;
  AppState s{fake};
  CommonDialog& dlg = s.frmArticle.CommonDialog1;
};

TEST_F(CommonDialogTest, ConfirmedOpenLeavesThePathAndPropertiesStayForTheNextCaller) {
  dlg.DialogTitle = u"ログファイルを開く";
  dlg.InitDir = u"/logs";
  dlg.Filter = u"ログファイル (*.log)|*.log|すべてのファイル (*.*)|*.*";
  dlg.Flags = 2621444;
  dlg.FileName = u"";
  fake.fileDialogResults.push_back(u"/logs/0601.log");
  EXPECT_TRUE(dlg.ShowOpen());
  EXPECT_EQ(dlg.FileName, u"/logs/0601.log");

  // The next caller sets only the file name; title, folder and filter are those left behind.
  dlg.FileName = u"0601.txt";
  fake.fileDialogResults.push_back(u"/logs/0601.txt");
  EXPECT_TRUE(dlg.ShowSave());
  ASSERT_EQ(fake.fileDialogRequests.size(), 2u);
  const FileDialogRequest& r = fake.fileDialogRequests[1];
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.title, u"ログファイルを開く");
  EXPECT_EQ(r.initDir, u"/logs");
  EXPECT_EQ(r.fileName, u"0601.txt");
  EXPECT_EQ(r.filters,
            (Filters{{u"ログファイル (*.log)", u"*.log"}, {u"すべてのファイル (*.*)", u"*.*"}}));
  // Flags is still 2621444 from the first caller, in which the bit of value 2 is not set, so the
  // save dialog does not ask.
  EXPECT_FALSE(r.confirmOverwrite);
  EXPECT_FALSE(fake.fileDialogRequests[0].save);
  EXPECT_EQ(dlg.FileName, u"/logs/0601.txt");
}

TEST_F(CommonDialogTest, CancelLeavesThePresetAndSaysSo) {
  for (bool save : {false, true}) {
    dlg.FileName = u"/logs/0601.log";
    // An empty optional is the fake's way of saying the user cancelled.
    fake.fileDialogResults.push_back(std::nullopt);
    EXPECT_FALSE(save ? dlg.ShowSave() : dlg.ShowOpen());
    EXPECT_EQ(dlg.FileName, u"/logs/0601.log");
  }
}

// Only the bit of value 2 counts: 2621446 is 2621444 with that bit added. The open dialog ignores
// it.
TEST_F(CommonDialogTest, OnlyTheSaveDialogWithFlagTwoAsksBeforeOverwriting) {
  struct Case {
    int32_t flags;
    bool save, asks;
  } cases[] = {
      {2621446, true, true},
      {2621444, true, false},
      {2, true, true},
      {2621446, false, false},
  };
  for (const Case& c : cases) {
    dlg.Flags = c.flags;
    // No answer is queued, so the fake cancels, but it records the request first and back() is the
    // one just made.
    c.save ? dlg.ShowSave() : dlg.ShowOpen();
    EXPECT_EQ(fake.fileDialogRequests.back().confirmOverwrite, c.asks) << c.flags << c.save;
  }
}

// Pieces between bars are taken in twos, name then pattern. A name left over at the end gets an
// empty pattern instead of being dropped.
TEST_F(CommonDialogTest, FilterPairsAreSplitAtBars) {
  struct Case {
    std::u16string filter;
    Filters pairs;
  } cases[] = {
      {u"", {}},
      {u"全て|*.*", {{u"全て", u"*.*"}}},
      {u"ログ|*.log;*.txt|全て|*.*", {{u"ログ", u"*.log;*.txt"}, {u"全て", u"*.*"}}},
      {u"ログ|*.log|余り", {{u"ログ", u"*.log"}, {u"余り", u""}}},
  };
  for (const Case& c : cases) {
    dlg.Filter = c.filter;
    (void)dlg.ShowOpen();
    EXPECT_EQ(fake.fileDialogRequests.back().filters, c.pairs);
  }
}

// The dialog opens with the current font and size. Cancelling keeps both, confirming replaces
// both.
TEST_F(CommonDialogTest, FontDialogIsPresetAndKeepsThePresetOnCancel) {
  dlg.FontName = u"Terminal";
  dlg.FontSize = 13.5f;
  fake.fontDialogResults.push_back(std::nullopt);
  EXPECT_FALSE(dlg.ShowFont());
  EXPECT_EQ(dlg.FontName, u"Terminal");
  EXPECT_EQ(dlg.FontSize, 13.5f);
  ASSERT_EQ(fake.fontDialogPresets.size(), 1u);
  EXPECT_EQ(fake.fontDialogPresets[0].name, u"Terminal");
  EXPECT_EQ(fake.fontDialogPresets[0].size, 13.5f);

  fake.fontDialogResults.push_back(Font{u"ＭＳ ゴシック", 10.5f});
  EXPECT_TRUE(dlg.ShowFont());
  EXPECT_EQ(dlg.FontName, u"ＭＳ ゴシック");
  EXPECT_EQ(dlg.FontSize, 10.5f);
}

// The counts add up over the three calls, so unchanged numbers after command 0 show that it
// neither opens nor closes help.
TEST_F(CommonDialogTest, HelpCommandThreeShowsTwoCloses) {
  dlg.HelpFile = u"/opt/bexTU/bexTU.Hlp";
  dlg.HelpCommand = 3;
  dlg.ShowHelp();
  EXPECT_EQ(fake.helpShown, std::vector<std::u16string>{u"/opt/bexTU/bexTU.Hlp"});
  EXPECT_EQ(fake.helpClosed, 0);
  dlg.HelpCommand = 2;
  dlg.ShowHelp();
  EXPECT_EQ(fake.helpShown.size(), 1u);
  EXPECT_EQ(fake.helpClosed, 1);
  dlg.HelpCommand = 0;
  dlg.ShowHelp();
  EXPECT_EQ(fake.helpShown.size(), 1u);
  EXPECT_EQ(fake.helpClosed, 1);
}

}  // namespace
}  // namespace bextu
