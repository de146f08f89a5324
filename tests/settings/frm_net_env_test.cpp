/*
 * Exercises the net definitions dialog and the new-net dialog inside it. Edits travel through
 * three tables: dialogNets while the net dialog is open, envNets once it is confirmed with OK, and
 * nets when the environment dialog is closed with OK or Temporary. Callbacks act for the user in
 * the dialogs, and the checks on nets come after the dialogs have closed. The last test follows a
 * net further, through the settings file into a fresh program state and the paging of a log.
 */
#include "settings/frm_net_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paging/page_store.h"
#include "platform/cp932.h"
#include "settings/settings_file.h"
#include "settings_dialogs_fixture.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

using Lines = std::vector<std::u16string>;

class FrmNetEnvTest : public SettingsDialogsTest {
 protected:
  FrmNetEnvTest() {
    s.nets.netName[1] = u"PC-VAN";
    s.nets.logFilePrefix[1] = u"pcv";
    s.nets.separator[0][1] = u"#";
    s.nets.separator[3][1] = u"$";
  }

  // Opens the environment dialog, then the net definitions dialog in it; `user` plays the user's
  // part there. The environment dialog is then closed with `envButton`.
  void Run(const std::function<void(FrmNetEnv&)>& user, int16_t envButton = EnvButton::Temporary) {
    // Temporary is the default button because it carries envNets into nets without writing a file,
    // which is enough for the checks that follow Run.
    OpenEnv([&](FrmEnv& env) {
      OpenNetEnv(env, user);
      env.cmdOKCAN_Click(envButton);
    });
  }
};

TEST_F(FrmNetEnvTest, TheFormsAreLaidOutAsDesigned) {
  FrmNetEnv f(s);
  EXPECT_EQ(f.Caption, u"bexTU:ネット別情報編集");
  EXPECT_EQ(f.Width, 6585);
  EXPECT_EQ(f.Height, 5820);
  EXPECT_EQ(f.txtLogFilePrefix.Text(), u"12345678");
  EXPECT_EQ(f.cmdSepEdit[1].Caption, u"↑確定(&C)");
  EXPECT_EQ(f.cmdCancel.Caption, u"ｷｬﾝｾﾙ(&C)");
  EXPECT_TRUE(f.cmdCancel.Cancel);
  for (const CommandButton* b :
       {&f.cmdNewNet[0], &f.cmdNewNet[1], &f.cmdSepEdit[0], &f.cmdSepEdit[1], &f.cmdOK}) {
    EXPECT_FALSE(b->Default);
    EXPECT_FALSE(b->Cancel);
  }
  for (const Control* c : std::initializer_list<const Control*>{
           &f.lblNetName, &f.cmbNetName, &f.cmdNewNet[1], &f.txtLogFilePrefix, &f.lstSeparator,
           &f.cmdSepEdit[1], &f.txtSeparatorEdit, &f.cmdOK, &f.cmdCancel}) {
    EXPECT_LE(c->Left + c->Width, f.ScaleWidth);
    EXPECT_LE(c->Top + c->Height, f.ScaleHeight);
  }
  FrmNewNet n(s);
  EXPECT_EQ(n.Caption, u"bexTU:新規ネット追加");
  EXPECT_EQ(n.Width, 4680);
  EXPECT_EQ(n.Height, 1530);
  EXPECT_EQ(n.cmdOKCancel[0].Caption, u"&OK");
  EXPECT_TRUE(n.cmdOKCancel[1].Cancel);
  EXPECT_FALSE(n.cmdOKCancel[0].Default);
}

TEST_F(FrmNetEnvTest, LoadShowsTheSelectedNet) {
  s.selectedNet = 1;
  s.frmArticle.Left = 600;
  s.frmArticle.Top = -15;
  OpenEnv([&](FrmEnv& env) {
    env.cmbDefaultNet.SetText(u"x");  // undone: the box names the default net
    s.selectedNet = 1;
    // Present in envNets but not in nets, so finding it in the list shows that the dialog is
    // filled from envNets.
    s.envNets.netName[3] = u"ENV-ONLY";
    onNetEnv = [&](FrmNetEnv& f) {
      EXPECT_EQ(f.Left, 600);
      EXPECT_EQ(f.Top, 0);
      EXPECT_EQ(f.cmbNetName.List, (Lines{u"UNIX-MAIL", u"PC-VAN", u"ENV-ONLY"}));
      EXPECT_EQ(f.cmbNetName.Text(), u"UNIX-MAIL");
      EXPECT_EQ(f.lstSeparator.List, (Lines{u"From ", u"(non)", u"(non)", u"(non)", u"(non)"}));
      EXPECT_EQ(f.txtSeparatorEdit.Text(), u"");
      EXPECT_EQ(f.dialogNets.netName[3], u"ENV-ONLY");
      ChooseItem(f.cmbNetName, u"PC-VAN");
      f.cmbNetName_Click();
      EXPECT_EQ(s.selectedNet, 1);
      EXPECT_EQ(f.txtLogFilePrefix.Text(), u"pcv");
      EXPECT_EQ(f.lstSeparator.List, (Lines{u"#", u"(non)", u"(non)", u"$", u"(non)"}));
      f.cmdCancel_Click(1);
    };
    env.cmdNetEnv_Click();
    env.cmdOKCAN_Click(EnvButton::Cancel);
  });
}

TEST_F(FrmNetEnvTest, TheSixthNetIsRefusedAndAFreedSlotIsTakenAgain) {
  for (int n = 2; n < kNetCount; ++n) s.nets.netName[n] = u"N" + std::u16string(1, u'0' + n);
  Run([&](FrmNetEnv& f) {
    AddNet(f, u"SIXTH");
    // A failing ASSERT_EQ leaves just the callback, not the test, so Run still closes the
    // environment dialog. It guards the access to messages[0] below.
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, u"ネットの定義は５個までです。");
    EXPECT_EQ(platform.messages[0].title, u"bexTU:Information");
    EXPECT_EQ(platform.messages[0].icon, Icon::None);
    EXPECT_EQ(platform.modalForms.size(), 2u);  // no new-net dialog
    ChooseItem(f.cmbNetName, u"N3");
    f.cmbNetName_Click();
    f.cmdNewNet_Click(NetButton::Delete);
    AddNet(f, u"SIXTH");
    EXPECT_EQ(s.selectedNet, 3);
    f.cmdOK_Click(0);
  });
  EXPECT_EQ(s.nets.netName[3], u"SIXTH");
}

TEST_F(FrmNetEnvTest, TwoNewNetsTakeTheFirstTwoFreeSlotsAndSurviveOk) {
  s.nets.netName[3] = u"D";
  Run([&](FrmNetEnv& f) {
    AddNet(f, u"A");
    EditLine(f, 1, u"==");
    AddNet(f, u"B");
    // With slot 3 taken, A goes into slot 2 and B into slot 4. The list follows slot order, not
    // the order of adding, so B comes after D. A's separator was typed while A was shown and has
    // to be stored before B takes its place.
    EXPECT_EQ(f.cmbNetName.List, (Lines{u"UNIX-MAIL", u"PC-VAN", u"A", u"D", u"B"}));
    f.cmdOK_Click(0);
  });
  EXPECT_EQ(s.nets.netName,
            (std::array<std::u16string, 5>{u"UNIX-MAIL", u"PC-VAN", u"A", u"D", u"B"}));
  EXPECT_EQ(s.nets.separator[1][2], u"==");
}

TEST_F(FrmNetEnvTest, SeparatorEditsSurviveANewNetAndSwitchingNets) {
  for (const std::u16string newName : {u"NEW", u""}) {  // confirmed, cancelled
    SCOPED_TRACE(newName.empty() ? "cancelled" : "confirmed");
    // The first round leaves NEW in slot 2. Without clearing it, the cancelled round would find a
    // net there, and the last check, which then expects an empty name, would fail.
    s.nets.netName[2].clear();
    Run([&](FrmNetEnv& f) {
      EditLine(f, 2, u"---");
      f.txtLogFilePrefix.UserEdit(u"mx", 2, 0);
      AddNet(f, newName);
      ChooseItem(f.cmbNetName, u"PC-VAN");
      f.cmbNetName_Click();
      ChooseItem(f.cmbNetName, u"UNIX-MAIL");
      f.cmbNetName_Click();
      EXPECT_EQ(f.txtLogFilePrefix.Text(), u"mx");
      EXPECT_EQ(f.lstSeparator.List[2], u"---");
      f.cmdOK_Click(0);
    });
    EXPECT_EQ(s.nets.separator[2][0], u"---");
    EXPECT_EQ(s.nets.logFilePrefix[0], u"mx");
    EXPECT_EQ(s.nets.netName[2], newName);
  }
}

TEST_F(FrmNetEnvTest, ANewNetsSeparatorsComeBackWhenItIsChosenAgain) {
  Run([&](FrmNetEnv& f) {
    AddNet(f, u"NEW");
    EXPECT_EQ(f.cmbNetName.Text(), u"NEW");
    EXPECT_EQ(f.lstSeparator.List, (Lines(5, u"(non)")));
    EditLine(f, 0, u"@@");
    // The confirmed line belongs to the net being shown. Switching must keep it under the new
    // net's slot before the lines of PC-VAN fill the list.
    ChooseItem(f.cmbNetName, u"PC-VAN");
    f.cmbNetName_Click();
    ChooseItem(f.cmbNetName, u"NEW");
    f.cmbNetName_Click();
    EXPECT_EQ(f.lstSeparator.List[0], u"@@");
    f.cmdCancel_Click(1);
  });
}

TEST_F(FrmNetEnvTest, DeletingTheShownNetShowsTheFirstRemainingNet) {
  s.selectedNet = 1;
  s.nets.netName[2] = u"C";
  OpenEnv([&](FrmEnv& env) {
    ChooseItem(env.cmbDefaultNet, u"PC-VAN");
    OpenNetEnv(env, [&](FrmNetEnv& f) {
      EXPECT_EQ(f.cmbNetName.Text(), u"PC-VAN");
      // The environment dialog's box names PC-VAN, but that choice is not confirmed and
      // settings.defaultNet is still 0. The ban on deleting the default net goes by the setting,
      // so this delete succeeds without a message.
      f.cmdNewNet_Click(NetButton::Delete);
      EXPECT_TRUE(platform.messages.empty());
      EXPECT_EQ(s.selectedNet, 0);
      EXPECT_EQ(f.cmbNetName.Text(), u"UNIX-MAIL");
      EXPECT_EQ(f.cmbNetName.List, (Lines{u"UNIX-MAIL", u"C"}));
      EXPECT_EQ(f.dialogNets.logFilePrefix[1], u"");
      EXPECT_EQ(f.dialogNets.separator[3][1], u"");
      // The slot is empty: a new net gets nothing from it.
      AddNet(f, u"FRESH");
      EXPECT_EQ(s.selectedNet, 1);
      EXPECT_EQ(f.txtLogFilePrefix.Text(), u"");
      EXPECT_EQ(f.lstSeparator.List, (Lines(5, u"(non)")));
      f.cmdOK_Click(0);
    });
    env.cmdOKCAN_Click(EnvButton::Cancel);
  });
}

TEST_F(FrmNetEnvTest, TheDefaultNetCannotBeDeleted) {
  s.settings.defaultNet = 1;
  s.selectedNet = 1;
  Run([&](FrmNetEnv& f) {
    f.cmdNewNet_Click(NetButton::Delete);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, u"デフォルトのネット定義を削除することはできません。");
    EXPECT_EQ(platform.messages[0].title, u"bexTU:Information");
    EXPECT_EQ(f.dialogNets.netName[1], u"PC-VAN");
    EXPECT_EQ(f.cmbNetName.Text(), u"PC-VAN");
    f.cmdOK_Click(0);
  });
  EXPECT_EQ(s.nets.netName[1], u"PC-VAN");
}

// The edit box and "↑確定(&C)": what the chosen line becomes and what is stored.
TEST_F(FrmNetEnvTest, ConfirmedLinesAndWhatTheyStore) {
  struct Case {
    std::u16string typed;
    std::u16string line;
    std::u16string stored;
  };
  // An empty text and the placeholder "(non)" mean the same, so "(non)" cannot itself be stored as
  // a separator. Blanks are not trimmed: two spaces are a separator of their own.
  const Case cases[] = {
      {u"", u"(non)", u""},
      {u"(non)", u"(non)", u""},
      {u"  ", u"  ", u"  "},
      {u"[[^x", u"[[^x", u"[[^x"},  // not a valid pattern: stored as typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
    Run([&](FrmNetEnv& f) {
      EditLine(f, 0, c.typed);
      EXPECT_EQ(f.lstSeparator.List[0], c.line);
      EXPECT_EQ(f.lstSeparator.List.size(), 5u);
      f.cmdOK_Click(0);
    });
    EXPECT_EQ(s.nets.separator[0][0], c.stored);
  }
}

TEST_F(FrmNetEnvTest, TheEditButtonsAndEnterMoveTextAndFocus) {
  Run([&](FrmNetEnv& f) {
    // No line chosen: "↓編集(&E)" empties the box, "↑確定(&C)" changes nothing.
    f.txtSeparatorEdit.UserEdit(u"abc", 3, 0);
    f.cmdSepEdit_Click(SepEditButton::Confirm);
    EXPECT_EQ(f.lstSeparator.List[0], u"From ");
    f.cmdSepEdit_Click(SepEditButton::Edit);
    EXPECT_EQ(f.txtSeparatorEdit.Text(), u"");
    EXPECT_EQ(f.ActiveControl, &f.txtSeparatorEdit);

    f.lstSeparator.ListIndex = 0;
    f.lstSeparator_Click();
    EXPECT_EQ(f.txtSeparatorEdit.Text(), u"From ");
    EXPECT_EQ(f.ActiveControl, &f.cmdSepEdit[SepEditButton::Edit]);
    f.lstSeparator.ListIndex = 1;
    f.lstSeparator_Click();
    EXPECT_EQ(f.txtSeparatorEdit.Text(), u"");  // "(non)" gives nothing

    f.txtSeparatorEdit.UserEdit(u"From: ", 6, 0);
    // The handler takes the key by reference and sets it to 0 once it has used Return as a
    // confirmation. The letter A further down confirms nothing and leaves the line as it was.
    int16_t key = Key::Return;
    f.txtSeparatorEdit_KeyDown(key, 0);
    EXPECT_EQ(f.lstSeparator.List[1], u"From: ");
    EXPECT_EQ(f.ActiveControl, &f.cmdSepEdit[SepEditButton::Confirm]);
    EXPECT_EQ(key, 0);
    int16_t other = 'A';
    f.txtSeparatorEdit.UserEdit(u"x", 1, 0);
    f.txtSeparatorEdit_KeyDown(other, 0);
    EXPECT_EQ(f.lstSeparator.List[1], u"From: ");
    // The "x" still in the edit box was not confirmed. OK takes the lines of the list, not the
    // text of the box, so "From: " is what gets stored.
    f.cmdOK_Click(0);
  });
  EXPECT_EQ(s.nets.separator[1][0], u"From: ");
}

TEST_F(FrmNetEnvTest, TwoNetsOfOneNameShowTheLaterOne) {
  s.nets.netName[3] = u"PC-VAN";
  s.nets.logFilePrefix[3] = u"later";
  Run([&](FrmNetEnv& f) {
    // A net is looked up by its name, and the last match wins. The first of the two items is
    // chosen here, yet slot 3 is shown, so slot 1 cannot be reached this way while the names are
    // equal.
    ChooseItem(f.cmbNetName, u"PC-VAN");
    f.cmbNetName_Click();
    EXPECT_EQ(s.selectedNet, 3);
    EXPECT_EQ(f.txtLogFilePrefix.Text(), u"later");
    f.cmdCancel_Click(1);
  });
}

TEST_F(FrmNetEnvTest, ATypedNameIsIgnoredByOkButRenamesAfterACancelledNewNet) {
  Run([&](FrmNetEnv& f) {
    f.cmbNetName.SetText(u"TYPED");
    f.cmdOK_Click(0);
  });
  EXPECT_EQ(s.nets.netName[0], u"UNIX-MAIL");
  Run([&](FrmNetEnv& f) {
    f.cmbNetName.SetText(u"RENAMED");
    // Asking for a new net first stores the shown net under the text in its name box, and
    // cancelling the new-net dialog does not take that back. OK by itself leaves a typed name out,
    // as the first run shows.
    AddNet(f, u"");
    EXPECT_EQ(f.cmbNetName.List, (Lines{u"RENAMED", u"PC-VAN"}));
    f.cmdOK_Click(0);
  });
  EXPECT_EQ(s.nets.netName[0], u"RENAMED");
}

TEST_F(FrmNetEnvTest, CancelLeavesEnvNetsExactlyAsBefore) {
  OpenEnv([&](FrmEnv& env) {
    const NetTable before = s.envNets;
    OpenNetEnv(env, [&](FrmNetEnv& f) {
      AddNet(f, u"A");
      EditLine(f, 0, u"x");
      ChooseItem(f.cmbNetName, u"PC-VAN");
      f.cmbNetName_Click();
      f.cmdNewNet_Click(NetButton::Delete);
      // The close box must act like Cancel. By now the dialog's own table has a new net, a changed
      // separator and an emptied slot 1, and none of it may reach envNets.
      f.Form_QueryUnload();
      EXPECT_FALSE(f.Visible);
    });
    EXPECT_EQ(s.envNets.netName, before.netName);
    EXPECT_EQ(s.envNets.logFilePrefix, before.logFilePrefix);
    EXPECT_EQ(s.envNets.separator, before.separator);
    EXPECT_EQ(env.cmbDefaultNet.List, (Lines{u"UNIX-MAIL", u"PC-VAN"}));
    env.cmdOKCAN_Click(EnvButton::Cancel);
  });
}

TEST_F(FrmNetEnvTest, TheNewNetDialogWantsAName) {
  s.frmArticle.Left = 300;
  s.frmArticle.Top = 300;
  Run([&](FrmNetEnv& f) {
    onNewNet = [&](FrmNewNet& n) {
      EXPECT_EQ(n.Left, 300);
      EXPECT_EQ(n.txtNewNetName.Text(), u"");
      EXPECT_EQ(n.txtNewNetName.Height, platform.lineHeight);
      n.cmdOKCancel_Click(OkCancel::Ok);
      EXPECT_TRUE(n.Visible);
      EXPECT_EQ(n.ActiveControl, &n.txtNewNetName);
      n.txtNewNetName.UserEdit(u" spaced ", 8, 0);
      int16_t key = Key::Return;
      // Return moves the focus to OK, and the test then presses the button itself. The blanks
      // around the name must survive both steps.
      n.txtNewNetName_KeyDown(key, 0);
      EXPECT_EQ(n.ActiveControl, &n.cmdOKCancel[OkCancel::Ok]);
      EXPECT_EQ(key, 0);
      n.cmdOKCancel_Click(OkCancel::Ok);
      EXPECT_FALSE(n.Visible);
    };
    f.cmdNewNet_Click(NetButton::New);
    EXPECT_EQ(f.cmbNetName.Text(), u" spaced ");
    f.cmdOK_Click(0);
  });
  EXPECT_EQ(s.nets.netName[2], u" spaced ");
}

// A net added through the dialogs, made the default and written; after a restart a log whose name
// has its prefix is paged at its separators. Patterns that are not valid are stored as typed and
// paged by the pager's rules: an unknown escape is skipped, a bad header count fails the read.
TEST_F(FrmNetEnvTest, ANewDefaultNetPagesItsLogsAfterARestart) {
  struct Case {
    std::u16string second;  // the second separator
    int16_t result;
    int16_t pages;
    size_t messages;
  };
  // Three lines of the log start a page: ■1 by the first separator, ##2 by the second and ■3 by
  // the first again, hence 3 pages. "#$q#" without the unknown escape is "##" and gives the same
  // 3. In the last case the read returns -1 with no pages and one message.
  const Case cases[] = {
      {u"##", 0, 3, 0},
      {u"#$q#", 0, 3, 0},  // "$q" is no escape: skipped
      {u"$lx", -1, 0, 1},  // a header count that is not a digit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.second.begin(), c.second.end()));
    s.nets.netName[2].clear();  // the slot that the new net takes
    // The preceding case made slot 2 the default. Going back to 0 means that NIFTY has to become
    // the default through the dialogs again.
    s.settings.defaultNet = 0;
    OpenEnv([&](FrmEnv& env) {
      OpenNetEnv(env, [&](FrmNetEnv& f) {
        AddNet(f, u"NIFTY");
        f.txtLogFilePrefix.UserEdit(u"nif", 3, 0);
        EditLine(f, 0, u"■");
        EditLine(f, 1, c.second);
        f.cmdOK_Click(0);
      });
      ChooseItem(env.cmbDefaultNet, u"NIFTY");
      env.cmdOKCAN_Click(EnvButton::Ok);
    });
    // The new platform and program state know the net only from the file, so a name, prefix or
    // separator lost in writing or reading would show from here on.
    FakePlatform other;
    AppState t(other);
    SetDefaultSettings(t);
    ReadSettingsFile(t, s.iniPath);
    // Reading the file makes the default net the net in use as well, unlike OK in the environment
    // dialog, which leaves currentNet alone.
    EXPECT_EQ(t.currentNet, 2);
    EXPECT_EQ(t.nets.separator[1][2], c.second);
    t.tempDir = dir.folder();
    dir.Write("nifty01.log", EncodeCp932(u"■1\r\na\r\n##2\r\nb\r\n■3\r\nc\r\n"));
    EXPECT_EQ(PageLogFile(t, dir.folder(), u"nifty01.log"), c.result);
    EXPECT_EQ(t.pageCount, c.pages);
    EXPECT_EQ(other.messages.size(), c.messages);
    EXPECT_EQ(other.endCount, 0);
    ResetPageStore(t);
  }
}

}  // namespace
}  // namespace bextu
