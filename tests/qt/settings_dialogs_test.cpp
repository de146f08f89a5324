/*
 * Drives the environment, net and net-naming dialogs with made-up keys and edits, and checks the
 * widgets together with the form object behind each. The fixture's tests load a form on a fake
 * platform, set Visible by hand, build the dialog over the form and call render() before they look
 * at a widget. Input goes in through the widgets; results are read from the form or the settings.
 * Tests that follow the keyboard focus also show and activate the window and wait, because Qt
 * gives focus only in an active window. The last test instead opens its dialog from the menu
 * through the real Qt platform.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/startup.h"
#include "qt/dialogs.h"
#include "qt/env_dialog.h"
#include "qt/net_env_dialog.h"
#include "qt/new_net_dialog.h"
#include "qt/qt_platform.h"
#include "qt/qt_text.h"
#include "qt/twips.h"
#include "qt_test_support.h"
#include "settings/frm_env.h"
#include "settings/frm_net_env.h"
#include "settings/frm_new_net.h"
#include "state/app_state.h"
#include "state/menu_entries.h"
#include "support/fake_platform.h"

namespace bextu {
namespace {

class SettingsDialogsSkinTest : public testing::Test {
 protected:
  SettingsDialogsSkinTest() : s(platform) { SetDefaultSettings(s); }

  // A key pressed in `target`, as the user types it there.
  static void Key(QWidget* target, int key) {
    // Only the press is sent, without a release. sendEvent delivers it before returning, so the
    // event can live on the stack and the caller can check the result at once.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
  }
  // The line edit of `dialog` that shows `text`.
  static QLineEdit* LineShowing(QDialog& dialog, const QString& text) {
    // The search goes by the text shown at this moment: fetch the edit before changing its text,
    // and give the form a text that no other line shows.
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
      if (edit->text() == text) return edit;
    }
    return nullptr;
  }
  // Finds a button by its exact text, so the caption must include the mnemonic's ampersand, as in
  // "&OK". Returns null when no button matches.
  static QPushButton* Button(QDialog& dialog, const char16_t* caption) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      if (button->text() == ToQString(caption)) return button;
    }
    return nullptr;
  }
  // The environment form, loaded and shown as the options menu opens it.
  FrmEnv& ShownEnv() {
    EnsureLoaded(env);
    env.Visible = true;
    return env;
  }
  // Every control lies inside the dialog and is as tall as its widget needs.
  static void ExpectNothingCutOff(QDialog& dialog) {
    const QRect inner(QPoint(0, 0), dialog.size());
    // Only direct children are measured: geometry() is relative to the parent, so a line edit
    // inside a combo box could not be compared with the dialog's rectangle.
    for (QWidget* w : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      SCOPED_TRACE(w->metaObject()->className());
      // isHidden() is false for a child that was not hidden explicitly, even while the dialog
      // itself is not shown; isVisible() would fail in the tests that only render.
      EXPECT_FALSE(w->isHidden());
      EXPECT_TRUE(inner.contains(w->geometry())) << w->geometry().x() << "," << w->geometry().y();
      if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
          qobject_cast<QAbstractButton*>(w)) {
        EXPECT_GE(w->height(), w->minimumSizeHint().height());
        EXPECT_GE(w->width(), w->minimumSizeHint().width());
      }
    }
  }

  // The order of these members matters: s is built on platform and env on s, and destruction runs
  // the other way round, so each outlives what was built on it.
  FakePlatform platform;
  AppState s;
  FrmEnv env{s};  // loaded by the tests that show it
  Skin skin;
};

TEST_F(SettingsDialogsSkinTest, TheEnvironmentDialogShowsEveryControlWhole) {
  s.settings.quoteMark = u"> ";
  FrmEnv& m = ShownEnv();
  EnvDialog dialog(m, skin);
  dialog.render();
  EXPECT_EQ(dialog.size(), QSize(ToPixels(m.ScaleWidth), ToPixels(m.ScaleHeight)));
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("bexTU:環境設定"));
  // The two flags are masked together, so either button alone fails the check.
  EXPECT_FALSE(dialog.windowFlags() &
               (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
  ExpectNothingCutOff(dialog);
  // Cancel is the default button, which is why Enter in a line of this dialog discards the edits,
  // as the next test shows.
  EXPECT_TRUE(Button(dialog, u"ｷｬﾝｾﾙ(&C)")->isDefault());
  EXPECT_EQ(dialog.findChildren<QComboBox*>().front()->isEditable(), true);
}

TEST_F(SettingsDialogsSkinTest, EnterInTheEnvironmentDialogCancelsAndEscapeDoesNothing) {
  FrmEnv& m = ShownEnv();
  EnvDialog dialog(m, skin);
  dialog.render();
  QLineEdit* pattern = LineShowing(dialog, "*.log");
  ASSERT_NE(pattern, nullptr);
  pattern->setText("*.txt");
  // setText() does not emit textEdited, which Qt keeps for changes made by the user, so the test
  // emits it to pass for typing.
  emit pattern->textEdited("*.txt");
  // A plain QDialog is rejected by Escape; here the form must still be visible after it.
  Key(pattern, Qt::Key_Escape);
  EXPECT_TRUE(m.Visible);
  Key(pattern, Qt::Key_Return);
  EXPECT_FALSE(m.Visible);
  // The typed "*.txt" was dropped: Enter closed the form without storing it, and the setting keeps
  // its "*.log".
  EXPECT_EQ(s.settings.logFilePattern, u"*.log");
}

TEST_F(SettingsDialogsSkinTest, TheNetDialogsEditLinesAndTakeEnterOnce) {
  EnsureLoaded(env);
  FrmNetEnv m(s, &env);
  EnsureLoaded(m);
  m.Visible = true;
  NetEnvDialog dialog(m, skin);
  dialog.render();
  ExpectNothingCutOff(dialog);
  auto* list = dialog.findChildren<QListWidget*>().front();
  ASSERT_EQ(list->count(), 5);
  EXPECT_EQ(list->item(1)->text(), "(non)");
  list->setCurrentRow(1);
  QLineEdit* edit = dialog.findChildren<QLineEdit*>().back();
  edit->setText("#");
  emit edit->textEdited("#");
  Key(edit, Qt::Key_Return);
  // Enter in the edit line puts "#" in place of "(non)" in row 1 and moves the form's focus to the
  // confirm button, without closing the form.
  EXPECT_EQ(m.lstSeparator.List[1], u"#");
  EXPECT_EQ(m.ActiveControl, &m.cmdSepEdit[SepEditButton::Confirm]);
  // Escape does close this form, unlike the environment form.
  Key(dialog.findChildren<QLineEdit*>().back(), Qt::Key_Escape);
  EXPECT_FALSE(m.Visible);

  // The naming form is given the net form, which is hidden by now but still alive, and leaves the
  // new name in its net box.
  FrmNewNet n(s, &m);
  EnsureLoaded(n);
  n.Visible = true;
  NewNetDialog naming(n, skin);
  naming.render();
  naming.show();
  naming.activateWindow();
  ASSERT_TRUE(test::WaitFor([&] { return naming.isActiveWindow(); }));
  ExpectNothingCutOff(naming);
  QLineEdit* name = naming.findChildren<QLineEdit*>().front();
  name->setText("NEW");
  emit name->textEdited("NEW");
  Key(name, Qt::Key_Return);
  EXPECT_TRUE(n.Visible);  // the first Enter only moves the focus to OK
  EXPECT_EQ(n.ActiveControl, &n.cmdOKCancel[OkCancel::Ok]);
  // The form's ActiveControl is already OK, but the second Enter must wait until the widget really
  // has the focus.
  ASSERT_TRUE(test::WaitFor([&] { return Button(naming, u"&OK")->hasFocus(); }));
  Key(Button(naming, u"&OK"), Qt::Key_Return);
  EXPECT_FALSE(n.Visible);
  EXPECT_EQ(m.cmbNetName.Text(), u"NEW");
}

// The default net's box shows a net's name: Tab out of it is no choice of that net (whose Click
// moves the focus to OK), and goes on to the net button.
TEST_F(SettingsDialogsSkinTest, TabOutOfTheDefaultNetGoesToTheNetButton) {
  FrmEnv& m = ShownEnv();
  EnvDialog dialog(m, skin);
  dialog.render();
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(test::WaitFor([&] { return dialog.isActiveWindow(); }));
  QComboBox* net = dialog.findChildren<QComboBox*>().front();
  // The test means something only if the box already shows a net's name when Tab leaves it.
  ASSERT_EQ(net->lineEdit()->text(), "UNIX-MAIL");
  net->lineEdit()->setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return net->lineEdit()->hasFocus(); }));
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(net->lineEdit(), &tab);
  QPushButton* netButton = Button(dialog, u"ネット別情報編集(&N)");
  ASSERT_NE(netButton, nullptr);
  EXPECT_TRUE(test::WaitFor([&] { return netButton->hasFocus(); }));
  // Events still queued could move the focus away after it first arrived, so they are run and the
  // focus is checked a second time.
  QCoreApplication::processEvents();
  EXPECT_TRUE(netButton->hasFocus());
  EXPECT_EQ(m.ActiveControl, &m.cmdNetEnv);
  dialog.hide();
}

TEST_F(SettingsDialogsSkinTest, TabIntoTheSeparatorListChoosesNoLine) {
  EnsureLoaded(env);
  FrmNetEnv m(s, &env);
  EnsureLoaded(m);
  m.Visible = true;
  // This text serves as a marker by which LineShowing finds the prefix line below.
  m.txtLogFilePrefix.SetText(u"mail");
  NetEnvDialog dialog(m, skin);
  dialog.render();
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(test::WaitFor([&] { return dialog.isActiveWindow(); }));
  auto* list = dialog.findChildren<QListWidget*>().front();
  QLineEdit* prefix = LineShowing(dialog, "mail");
  ASSERT_NE(prefix, nullptr);
  prefix->setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return prefix->hasFocus(); }));
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(prefix, &tab);
  ASSERT_TRUE(test::WaitFor([&] { return list->hasFocus(); }));
  QApplication::processEvents();
  // -1 means that no line is chosen; had the focus chosen the first line, the index would be 0 and
  // the edit line would hold its text.
  EXPECT_EQ(m.lstSeparator.ListIndex, -1);
  EXPECT_EQ(m.txtSeparatorEdit.Text(), u"");
  EXPECT_TRUE(list->hasFocus());
  // The focus shows on the line the keys act on, as in a list of the toolkit, though no line is
  // chosen: the first line looks otherwise than without the focus.
  const QRect firstLine(
      list->viewport()->mapTo(list, list->visualItemRect(list->item(0)).topLeft()),
      list->visualItemRect(list->item(0)).size());
  const QImage focused = list->grab(firstLine).toImage();
  prefix->setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return prefix->hasFocus(); }));
  EXPECT_NE(list->grab(firstLine).toImage(), focused);
  EXPECT_EQ(m.lstSeparator.ListIndex, -1);
  list->setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return list->hasFocus(); }));
  QApplication::processEvents();
  // Focused, unfocused, focused again: getting the first picture back shows that the difference
  // comes from the focus and not from some lasting change in the list.
  EXPECT_EQ(list->grab(firstLine).toImage(), focused);

  // An arrow key in the list is the user's choice: the first line is chosen and taken.
  Key(list, Qt::Key_Down);
  EXPECT_EQ(m.lstSeparator.ListIndex, 0);
  EXPECT_EQ(m.txtSeparatorEdit.Text(), u"From ");
  EXPECT_EQ(m.ActiveControl, &m.cmdSepEdit[SepEditButton::Edit]);
  dialog.hide();
}

TEST(SettingsDialogsSkin, OptionsEntryFourOpensTheEnvironmentDialog) {
  Skin skin;
  QtPlatform platform(skin);
  RegisterDialogs(skin);
  AppState s(platform);
  SetDefaultSettings(s);
  QString title;
  // The action has to be set up before the menu click, because the click returns only after the
  // modal dialog has closed. The title is copied inside it, while the dialog is still there.
  test::OnNextModalDialog([&](QDialog& d) {
    title = d.windowTitle();
    d.close();  // the close box: like Cancel
  });
  s.frmArticle.mnuOptArray_Click(OptEntry::Environment);
  EXPECT_EQ(title, QString::fromUtf8("bexTU:環境設定"));
  EXPECT_EQ(s.settings.logFontSize, 13.5f);
}

}  // namespace
}  // namespace bextu
