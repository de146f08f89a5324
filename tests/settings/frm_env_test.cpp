/*
 * Plays the user's part in the environment dialog and checks what reaches the settings, the net
 * table and the settings file. A test usually opens the dialog through the Options menu; the
 * fixture hands the shown form to a callback, which sets controls, calls event handlers directly
 * and closes the form. Net edits pass through envNets, a working copy that becomes nets on OK or
 * Temporary and is dropped on Cancel. Results are checked after OpenEnv returns, and the file is
 * checked as raw bytes or by reading it into a second AppState.
 */
#include "settings/frm_env.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"
#include "platform/text.h"
#include "settings/settings_file.h"
#include "settings_dialogs_fixture.h"
#include "support/file_size_limit.h"

namespace bextu {
namespace {

class FrmEnvTest : public SettingsDialogsTest {
 protected:
  std::string IniBytes() const { return ReadFileBytes(ToFsPath(s.iniPath)); }
  // A fresh program state read from the settings file, as after a restart.
  void ExpectFileReadsBackAs(const std::function<void(const AppState&)>& check) {
    // A platform of its own keeps the messages and end count of this read apart from those of the
    // dialog run. An endCount of 0 then means that the read did not end the program.
    FakePlatform other;
    AppState t(other);
    SetDefaultSettings(t);
    ReadSettingsFile(t, s.iniPath);
    EXPECT_EQ(other.endCount, 0);
    check(t);
  }
};

TEST_F(FrmEnvTest, TheFormIsLaidOutAsDesigned) {
  FrmEnv f(s);
  EXPECT_EQ(f.Caption, u"bexTU:環境設定");
  EXPECT_EQ(f.Width, 7200);
  EXPECT_EQ(f.Height, 4605);
  EXPECT_EQ(f.font.name, u"@ＭＳ Ｐゴシック");
  EXPECT_EQ(f.chkBackUp.Caption, u"ﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙを作る");
  EXPECT_EQ(f.chkTempEnv.Caption, u"環境変数tempのﾃﾞｨﾚｸﾄﾘにﾃﾝﾎﾟﾗﾘﾌｧｲﾙを作る");
  EXPECT_EQ(f.cmbDefaultNet.Text(), u"Combo1");
  EXPECT_EQ(f.txtLogFilePattern.Text(), u"*.log");
  EXPECT_EQ(f.cmdOKCAN[0].Caption, u"OK(&O)");
  EXPECT_EQ(f.cmdOKCAN[1].Caption, u"一時変更(&T)");
  EXPECT_EQ(f.cmdOKCAN[2].Caption, u"ｷｬﾝｾﾙ(&C)");
  // Enter presses Cancel; no button answers Esc.
  EXPECT_TRUE(f.cmdOKCAN[2].Default);
  for (const CommandButton& b : f.cmdOKCAN) EXPECT_FALSE(b.Cancel);
  EXPECT_FALSE(f.cmdOKCAN[0].Default || f.cmdOKCAN[1].Default);
  EXPECT_EQ(f.chkBackUp.Caption.empty(), false);
  // Every control lies inside the inner area.
  for (const Control* c : std::initializer_list<const Control*>{
           &f.chkBackUp, &f.chkDefaultEditMode, &f.cmdFontChange, &f.chkTempEnv,
           &f.chkNewWindowSize, &f.lblQuoteMark, &f.txtQuoteMark, &f.lblLogFilePattern,
           &f.txtLogFilePattern, &f.lblDefaultLogDir, &f.txtDefaultLogDir, &f.lblDefaultNet,
           &f.cmbDefaultNet, &f.cmdNetEnv, &f.cmdOKCAN[0], &f.cmdOKCAN[1], &f.cmdOKCAN[2]}) {
    EXPECT_LE(c->Left + c->Width, f.ScaleWidth);
    EXPECT_LE(c->Top + c->Height, f.ScaleHeight);
  }
}

TEST_F(FrmEnvTest, LoadShowsTheCurrentSettings) {
  s.frmArticle.Left = -300;
  s.frmArticle.Top = 450;
  Settings& set = s.settings;
  set.logBackUp = 0;
  // The settings hold a true flag as -1 and a check box holds it as 1, so loading has to convert
  // between the two.
  set.defaultEditMode = -1;
  set.tempEnv = -1;
  set.quoteMark = u"> ";
  set.defaultLogDir = u"/logs";
  set.logFilePattern = u"*.txt";
  // Slot 2 is filled while slot 1 stays empty. The combo box leaves empty slots out, so NIFTY is
  // at list index 1 although its net number is 2; a list position must not be used as a net
  // number.
  s.nets.netName[2] = u"NIFTY";
  s.nets.logFilePrefix[2] = u"nif";
  set.defaultNet = 2;
  platform.lineHeight = 255;
  OpenEnv([&](FrmEnv& f) {
    EXPECT_EQ(f.Left, 0);
    EXPECT_EQ(f.Top, 450);
    EXPECT_EQ(f.chkBackUp.Value, 0);
    EXPECT_EQ(f.chkDefaultEditMode.Value, 1);
    EXPECT_EQ(f.chkTempEnv.Value, 1);
    EXPECT_EQ(f.chkNewWindowSize.Value, 0);
    EXPECT_TRUE(f.cmdOKCAN[EnvButton::Temporary].Enabled);
    EXPECT_EQ(f.txtQuoteMark.Text(), u"> ");
    EXPECT_EQ(f.txtDefaultLogDir.Text(), u"/logs");
    EXPECT_EQ(f.txtLogFilePattern.Text(), u"*.txt");
    for (const TextBox* box : {&f.txtQuoteMark, &f.txtDefaultLogDir, &f.txtLogFilePattern}) {
      EXPECT_EQ(box->Height, 255);
    }
    EXPECT_EQ(f.cmbDefaultNet.Text(), u"NIFTY");
    EXPECT_EQ(f.cmbDefaultNet.List, (std::vector<std::u16string>{u"UNIX-MAIL", u"NIFTY"}));
    EXPECT_EQ(s.envNets.netName, s.nets.netName);
    EXPECT_EQ(s.envNets.logFilePrefix[2], u"nif");
    EXPECT_EQ(f.chosenFontName, u"Terminal");
    // The built-in size of 13.5 is rounded to 14 for the dialog's own use, while the common font
    // dialog is preset with the unrounded 13.5.
    EXPECT_EQ(f.chosenFontSize, 14);
    EXPECT_EQ(s.frmArticle.CommonDialog1.FontName, u"Terminal");
    EXPECT_EQ(s.frmArticle.CommonDialog1.FontSize, 13.5f);
    f.cmdOKCAN_Click(EnvButton::Cancel);
  });
  // The expectations in the callback run only if the form is shown. Without this check, a menu
  // entry that opened nothing would let the test pass.
  ASSERT_EQ(platform.modalForms.size(), 1u);
}

TEST_F(FrmEnvTest, OtherOptionsEntriesOpenNothing) {
  for (int16_t index : {0, 1, 2, 3}) s.frmArticle.mnuOptArray_Click(index);
  EXPECT_TRUE(platform.modalForms.empty());
}

TEST_F(FrmEnvTest, TheTemporaryChangeIsOfferedWhileTheGeometryIsNotSaved) {
  s.settings.newWindowSize = -1;
  OpenEnv([&](FrmEnv& f) {
    CommandButton& temporary = f.cmdOKCAN[EnvButton::Temporary];
    EXPECT_EQ(f.chkNewWindowSize.Value, 1);
    EXPECT_FALSE(temporary.Enabled);
    f.chkNewWindowSize.Value = 0;
    f.chkNewWindowSize_Click();
    EXPECT_TRUE(temporary.Enabled);
    f.chkNewWindowSize.Value = 1;
    f.chkNewWindowSize_Click();
    EXPECT_FALSE(temporary.Enabled);
    f.cmdOKCAN_Click(EnvButton::Cancel);
  });
}

TEST_F(FrmEnvTest, TypingIntoTheDefaultNetBoxIsUndone) {
  s.nets.netName[1] = u"PC-VAN";
  OpenEnv([&](FrmEnv& f) {
    f.cmbDefaultNet.SetText(u"UNIX-MAILx");
    EXPECT_EQ(f.cmbDefaultNet.Text(), u"UNIX-MAIL");
    ChooseItem(f.cmbDefaultNet, u"PC-VAN");
    f.cmbDefaultNet_Click();
    EXPECT_EQ(f.cmbDefaultNet.Text(), u"PC-VAN");
    // Rejected text falls back to the default net in the settings, not to the net last chosen from
    // the list: PC-VAN was chosen, yet the box returns to UNIX-MAIL. OK then leaves defaultNet at
    // 0.
    f.cmbDefaultNet.SetText(u"PC-VA");
    EXPECT_EQ(f.cmbDefaultNet.Text(), u"UNIX-MAIL");
    f.cmdOKCAN_Click(EnvButton::Ok);
  });
  EXPECT_EQ(s.settings.defaultNet, 0);
}

TEST_F(FrmEnvTest, ANetChosenFromTheListBecomesTheDefaultOnOk) {
  s.nets.netName[3] = u"NIFTY";
  OpenEnv([&](FrmEnv& f) {
    ChooseItem(f.cmbDefaultNet, u"NIFTY");
    f.cmbDefaultNet_Click();
    EXPECT_EQ(f.ActiveControl, &f.cmdOKCAN[EnvButton::Ok]);
    f.cmdOKCAN_Click(EnvButton::Ok);
  });
  // The setting holds the slot number, not the list position: NIFTY is the second of two items but
  // sits in slot 3. The file identifies the net by its name instead.
  EXPECT_EQ(s.settings.defaultNet, 3);
  EXPECT_EQ(s.currentNet, 0);  // the net in use now stays
  EXPECT_NE(IniBytes().find("defaultNetName=NIFTY\r\n"), std::string::npos);
}

// What each closing button applies and writes.
TEST_F(FrmEnvTest, EachClosingButtonAppliesAndWritesAsItShould) {
  struct Case {
    int16_t button;
    bool applied;
    bool written;
  };
  for (const Case& c : {Case{EnvButton::Ok, true, true}, Case{EnvButton::Temporary, true, false},
                        Case{EnvButton::Cancel, false, false}}) {
    SCOPED_TRACE(c.button);
    // Each case gets its own platform, program state and settings file. With a shared file, the
    // one written by OK would still exist in the later cases and spoil their check that nothing
    // was written.
    FakePlatform p;
    AppState t(p);
    SetDefaultSettings(t);
    t.iniPath = dir.folder() + u"case" + DecimalText(c.button) + u".ini";
    t.nets.netName[1] = u"B";
    p.onShowModal = [&](Form& form) {
      auto& f = dynamic_cast<FrmEnv&>(form);
      f.chkBackUp.Value = 0;
      f.chkDefaultEditMode.Value = 1;
      f.chkTempEnv.Value = 1;
      // The check box's click handler is not called, and the closing button's handler is called
      // directly, so the rule that disables Temporary while the geometry is saved does not come
      // into play. The Temporary case can therefore check that this flag is applied too.
      f.chkNewWindowSize.Value = 1;
      f.txtLogFilePattern.UserEdit(u"*.txt", 5, 0);
      f.txtQuoteMark.UserEdit(u"| ", 2, 0);
      f.txtDefaultLogDir.UserEdit(u"/var/log", 8, 0);
      ChooseItem(f.cmbDefaultNet, u"B");
      t.envNets.netName[4] = u"E";
      f.cmdOKCAN_Click(c.button);
      EXPECT_FALSE(f.Visible);
    };
    t.frmArticle.mnuOptArray_Click(OptEntry::Environment);
    const Settings& set = t.settings;
    EXPECT_EQ(set.logBackUp, c.applied ? 0 : -1);
    EXPECT_EQ(set.defaultEditMode, c.applied ? -1 : 0);
    EXPECT_EQ(set.tempEnv, c.applied ? -1 : 0);
    EXPECT_EQ(set.newWindowSize, c.applied ? -1 : 0);
    EXPECT_EQ(set.logFilePattern, c.applied ? u"*.txt" : u"*.log");
    EXPECT_EQ(set.quoteMark, c.applied ? u"| " : u"");
    EXPECT_EQ(set.defaultLogDir, c.applied ? u"/var/log" : u"");
    EXPECT_EQ(set.defaultNet, c.applied ? 1 : 0);
    EXPECT_EQ(t.nets.netName[4], c.applied ? u"E" : u"");
    EXPECT_EQ(set.logFontSize, c.applied ? 14.0f : 13.5f);
    EXPECT_EQ(std::filesystem::exists(ToFsPath(t.iniPath)), c.written);
    EXPECT_TRUE(p.messages.empty());
  }
}

TEST_F(FrmEnvTest, TheCloseBoxClosesLikeCancel) {
  OpenEnv([&](FrmEnv& f) {
    f.chkBackUp.Value = 0;
    f.Form_QueryUnload();
    EXPECT_FALSE(f.Visible);
  });
  EXPECT_EQ(s.settings.logBackUp, -1);
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(s.iniPath)));
}

TEST_F(FrmEnvTest, TheBuiltInFontSizeIsMadeWholeOnConfirmation) {
  OpenEnv([&](FrmEnv& f) { f.cmdOKCAN_Click(EnvButton::Ok); });
  EXPECT_EQ(s.settings.logFontSize, 14.0f);
  EXPECT_EQ(s.settings.logFontName, u"Terminal");
  EXPECT_NE(IniBytes().find("logFontSize=14\r\n"), std::string::npos);
  // The font name is still the built-in one and is left out of the file, whereas the size, now 14
  // instead of 13.5, is written.
  EXPECT_EQ(IniBytes().find("logFontName="), std::string::npos);
}

// The font dialog's answer and the font that a confirmation applies.
TEST_F(FrmEnvTest, TheFontChoiceIsAppliedWithAWholeSize) {
  struct Case {
    std::optional<Font> chosen;
    std::u16string name;
    float size;
  };
  // Always rounding halves up would pass with 11.5 but fail with 10.5, so both are needed to pin
  // the rule. In the last case 0.4 rounds to 0, which counts as no size, and the empty name counts
  // as no name. Both settings then keep their values, and the size stays at 13.5 instead of
  // becoming 14.
  const Case cases[] = {
      {std::nullopt, u"Terminal", 14.0f},  // cancelled: only the size made whole
      {Font{u"Noto Sans Mono", 10.5f}, u"Noto Sans Mono", 10.0f},  // a half goes to even
      {Font{u"Noto Sans Mono", 11.5f}, u"Noto Sans Mono", 12.0f},
      {Font{u"", 0.4f}, u"Terminal", 13.5f},  // nothing usable keeps the font
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // The cases share one program state, so the defaults are put back first. Otherwise the font
    // applied by one case would be the preset of the next, and the checks on fontDialogPresets
    // would fail.
    SetDefaultSettings(s);
    platform.fontDialogResults = {c.chosen};
    OpenEnv([&](FrmEnv& f) {
      f.cmdFontChange_Click();
      EXPECT_EQ(s.frmArticle.CommonDialog1.Flags, CommonDialog::kScreenFonts);
      f.cmdOKCAN_Click(EnvButton::Temporary);
    });
    EXPECT_EQ(platform.fontDialogPresets.back().name, u"Terminal");
    EXPECT_EQ(platform.fontDialogPresets.back().size, 13.5f);
    EXPECT_EQ(s.settings.logFontName, c.name);
    EXPECT_EQ(s.settings.logFontSize, c.size);
  }
}

TEST_F(FrmEnvTest, AFontSizeBeyondSixteenBitsIsKept) {
  s.settings.logFontSize = 1e6f;
  OpenEnv([&](FrmEnv& f) {
    // A size of 1000000 does not fit into a signed 16-bit integer, whose largest value is 32767.
    // The dialog then holds 0, which a confirmation treats as nothing to apply, so the setting
    // keeps its value.
    EXPECT_EQ(f.chosenFontSize, 0);
    f.cmdOKCAN_Click(EnvButton::Temporary);
  });
  EXPECT_EQ(s.settings.logFontSize, 1e6f);
}

TEST_F(FrmEnvTest, AnUnwritableSettingsFileEndsTheProgramAndKeepsTheOldFile) {
  // Written before the limit takes effect, because its 12 bytes would exceed the 8 allowed below.
  dir.Write("bexTU.ini", "old contents");
  // The new settings file cannot be written, as on a full disk.
  const int result = UnderFileSizeLimit(8, [&] {
    // The outcome is passed on as a number: 0 when the program ended once with the expected
    // message and icon, 2 when it ended but one of these differed, and 1 when no ProgramEnd was
    // thrown.
    try {
      OpenEnv([&](FrmEnv& f) { f.cmdOKCAN_Click(EnvButton::Ok); });
    } catch (const ProgramEnd&) {
      const bool told = platform.LastMessage() == s.iniPath + u"の作成に失敗しました。" &&
                        platform.messages.back().icon == Icon::Exclamation;
      return told && platform.endCount == 1 ? 0 : 2;
    }
    return 1;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(IniBytes(), "old contents");
}

TEST_F(FrmEnvTest, CharactersCp932CannotHoldAreWrittenAsQuestionMarks) {
  OpenEnv([&](FrmEnv& f) {
    // The emoji takes two UTF-16 units, so the lengths passed here are 4 and 6. In the file it
    // must become a single question mark, not one for each unit.
    f.txtQuoteMark.UserEdit(u"😀> ", 4, 0);
    f.txtLogFilePattern.UserEdit(u"*.l😀g", 6, 0);
    s.envNets.netName[1] = u"NET😀";
    s.envNets.logFilePrefix[1] = u"p😀";
    s.envNets.separator[0][1] = u"■😀";
    f.cmdOKCAN_Click(EnvButton::Ok);
  });
  EXPECT_EQ(s.settings.quoteMark, u"😀> ");  // taken as typed
  EXPECT_EQ(platform.endCount, 0);
  ExpectFileReadsBackAs([](const AppState& t) {
    EXPECT_EQ(t.settings.quoteMark, u"?> ");
    EXPECT_EQ(t.settings.logFilePattern, u"*.l?g");
    EXPECT_EQ(t.nets.netName[1], u"NET?");
    EXPECT_EQ(t.nets.logFilePrefix[1], u"p?");
    EXPECT_EQ(t.nets.separator[0][1], u"■?");
  });
}

TEST_F(FrmEnvTest, VeryLongTextsKeepTheFileReadable) {
  const std::u16string longText(10000, u'あ');
  OpenEnv([&](FrmEnv& f) {
    f.txtQuoteMark.UserEdit(longText, 0, 0);
    f.txtLogFilePattern.UserEdit(longText, 0, 0);
    f.txtDefaultLogDir.UserEdit(longText, 0, 0);
    f.cmbDefaultNet.SetText(longText);
    OpenNetEnv(f, [&](FrmNetEnv& net) {
      net.txtLogFilePrefix.UserEdit(longText, 0, 0);
      EditLine(net, 2, longText);
      AddNet(net, longText);
      net.cmdOK_Click(0);
    });
    f.cmdOKCAN_Click(EnvButton::Ok);
  });
  ExpectFileReadsBackAs([&](const AppState& t) {
    EXPECT_EQ(t.settings.quoteMark, longText);
    EXPECT_EQ(t.settings.defaultLogDir, longText);
    EXPECT_EQ(t.nets.logFilePrefix[0], longText);
    EXPECT_EQ(t.nets.separator[1][0], longText);  // closed up after "From "
    EXPECT_EQ(t.nets.netName[1], longText);
  });
}

// Net-table edits made through the net definitions dialog, then the environment dialog's end.
TEST_F(FrmEnvTest, CancelDropsTheNetsEditedInTheNetDialog) {
  const NetTable before = s.nets;
  OpenEnv([&](FrmEnv& f) {
    OpenNetEnv(f, [&](FrmNetEnv& net) {
      AddNet(net, u"NEW");
      EditLine(net, 0, u"#");
      net.cmdOK_Click(0);
    });
    // OK in the net definitions dialog carries the edits as far as envNets. Cancelling the
    // environment dialog must then keep them out of nets.
    EXPECT_EQ(s.envNets.netName[1], u"NEW");
    f.cmdOKCAN_Click(EnvButton::Cancel);
  });
  EXPECT_EQ(s.nets.netName, before.netName);
  EXPECT_EQ(s.nets.separator, before.separator);
}

TEST_F(FrmEnvTest, ANewNetChosenAsDefaultBecomesTheDefaultNet) {
  OpenEnv([&](FrmEnv& f) {
    OpenNetEnv(f, [&](FrmNetEnv& net) {
      AddNet(net, u"NIFTY");
      net.cmdOK_Click(0);
    });
    EXPECT_EQ(f.cmbDefaultNet.List, (std::vector<std::u16string>{u"UNIX-MAIL", u"NIFTY"}));
    EXPECT_EQ(f.cmbDefaultNet.Text(), u"UNIX-MAIL");
    // No click handler is called after the choice, so OK itself has to take the name from the box
    // and find it among the edited nets, where it has been only since the net dialog closed.
    ChooseItem(f.cmbDefaultNet, u"NIFTY");
    f.cmdOKCAN_Click(EnvButton::Ok);
  });
  EXPECT_EQ(s.settings.defaultNet, 1);
  EXPECT_EQ(s.nets.netName[1], u"NIFTY");
}

TEST_F(FrmEnvTest, DeletingTheCurrentNetLeavesCurrentNetOnTheEmptiedSlot) {
  s.nets.netName[1] = u"B";
  s.nets.separator[0][1] = u"#";
  s.currentNet = 1;
  OpenEnv([&](FrmEnv& f) {
    OpenNetEnv(f, [&](FrmNetEnv& net) {
      ChooseItem(net.cmbNetName, u"B");
      net.cmbNetName_Click();
      net.cmdNewNet_Click(NetButton::Delete);
      net.cmdOK_Click(0);
    });
    f.cmdOKCAN_Click(EnvButton::Temporary);
  });
  // Deleting a net neither moves the later slots up nor redirects currentNet. The number stays in
  // range but now points at an empty name and empty separators, so code that uses currentNet must
  // cope with an empty net.
  EXPECT_EQ(s.currentNet, 1);
  EXPECT_EQ(s.nets.netName[1], u"");
  EXPECT_EQ(s.nets.separator[0][1], u"");
}

TEST_F(FrmEnvTest, TheNetDialogStartsOnTheBoxsNetFromTheNetTableOnly) {
  s.nets.netName[2] = u"C";
  s.selectedNet = 2;
  OpenEnv([&](FrmEnv& f) {
    // The box names the default net: the net dialog shows it.
    OpenNetEnv(f, [&](FrmNetEnv& net) {
      EXPECT_EQ(net.cmbNetName.Text(), u"UNIX-MAIL");
      AddNet(net, u"ONLY-HERE");
      net.cmdOK_Click(0);
    });
    EXPECT_EQ(s.selectedNet, 1);
    // A net that exists only in envNets leaves selectedNet as it was.
    s.selectedNet = 2;
    // ONLY-HERE is in the list because the net dialog's OK put it into envNets, but the search for
    // the box's name goes through nets, where it is missing. The net dialog therefore opens on
    // slot 2, which is C.
    ChooseItem(f.cmbDefaultNet, u"ONLY-HERE");
    OpenNetEnv(f, [&](FrmNetEnv& net) {
      EXPECT_EQ(net.cmbNetName.Text(), u"C");
      net.cmdCancel_Click(1);
    });
    EXPECT_EQ(s.selectedNet, 2);
    f.cmdOKCAN_Click(EnvButton::Cancel);
  });
}

TEST_F(FrmEnvTest, AfterTheNetDialogTheBoxShowsTheDefaultNetAgain) {
  s.nets.netName[1] = u"B";
  OpenEnv([&](FrmEnv& f) {
    ChooseItem(f.cmbDefaultNet, u"B");
    // The choice of B was not confirmed by a closing button. Returning from the net dialog refills
    // the box and shows the default net from the settings, so such a choice is lost and has to be
    // made again.
    OpenNetEnv(f, [&](FrmNetEnv& net) { net.cmdOK_Click(0); });
    EXPECT_EQ(f.cmbDefaultNet.Text(), u"UNIX-MAIL");
    f.cmdOKCAN_Click(EnvButton::Cancel);
  });
}

}  // namespace
}  // namespace bextu
