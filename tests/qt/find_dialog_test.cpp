/*
 * Builds the find dialog on a real form model with a fake platform behind it, and checks both
 * directions of the link between them. A test sets fields of the form and calls render() to bring
 * them into the widgets; clicks and key events then go to the widgets and are read back from the
 * form and the application state. A search started by Enter hides the form, so a test that
 * searches again first makes it visible and renders once more.
 */
#include "qt/find_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <vector>

#include "app/startup.h"
#include "qt/qt_text.h"
#include "qt/twips.h"
#include "search/frm_find.h"
#include "state/app_state.h"
#include "support/fake_platform.h"

namespace bextu {
namespace {

class FindDialogTest : public testing::Test {
 protected:
  // The form has to be loaded and visible before a dialog mirrors it, as the tests take Visible
  // turning false as the sign that Enter or Escape was handled.
  FindDialogTest() {
    SetDefaultSettings(s);
    EnsureLoaded(form);
    form.Visible = true;
  }

  // Sends the press straight to the target, past the window system. A line edit inserts the
  // event's text, not its key code, so typing needs `text`, while Escape does without.
  void Key(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
  }

  // The order matters: s is built on platform and form on s, and they are destroyed in reverse.
  FakePlatform platform;
  AppState s{platform};
  Skin skin;
  FrmFind form{s};
};

TEST_F(FindDialogTest, MirrorsTheFormWithItsFramesAndHistory) {
  form.cmbFindString.List = {u"older", u"newer"};
  form.cmbFindString.SetText(u"typed");
  FindDialog dialog(form, skin);
  dialog.render();
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("bexTU:検索"));
  EXPECT_EQ(dialog.size(), QSize(ToPixels(form.ScaleWidth), ToPixels(form.ScaleHeight)));
  EXPECT_TRUE(dialog.findString()->isEditable());
  ASSERT_EQ(dialog.findString()->count(), 2);
  EXPECT_EQ(dialog.findString()->itemText(1), "newer");
  EXPECT_EQ(dialog.findString()->currentText(), "typed");
  EXPECT_TRUE(dialog.scope(2)->isChecked());
  EXPECT_EQ(dialog.scope(0)->text(), QString::fromUtf8("ｱｰﾃｨｸﾙのﾍｯﾀﾞｰのみ検索"));
  EXPECT_NE(qobject_cast<QGroupBox*>(dialog.scope(1)->parentWidget()), nullptr);
  // The index of a scope is not its position: 2, the one checked at the start, stands above 0.
  EXPECT_LT(dialog.scope(2)->y(), dialog.scope(0)->y());
  EXPECT_EQ(dialog.button(FindButton::Next)->parentWidget(), dialog.clipBox()->parentWidget());
  EXPECT_NE(dialog.button(FindButton::All)->parentWidget(), dialog.clipBox()->parentWidget());
  EXPECT_EQ(dialog.button(FindButton::Cancel)->parentWidget(), &dialog);
  EXPECT_TRUE(dialog.button(FindButton::Next)->isDefault());
  EXPECT_EQ(dialog.button(FindButton::All)->text(), QString::fromUtf8("全件検索(&A)"));
  EXPECT_LE(dialog.button(FindButton::Cancel)->geometry().bottom(), dialog.height());
}

// The scope buttons stand in the order whole article, header, body; Tab visits them in that order.
TEST_F(FindDialogTest, TabVisitsTheScopesFromTopToBottom) {
  FindDialog dialog(form, skin);
  dialog.render();
  std::vector<QWidget*> visited;
  // The focus chain is a ring, so the walk from the dialog ends when it comes back to it.
  QWidget* w = &dialog;
  do {
    w = w->nextInFocusChain();
    for (int i : {0, 1, 2}) {
      if (w == dialog.scope(i)) visited.push_back(w);
    }
  } while (w != &dialog);
  EXPECT_EQ(visited, (std::vector<QWidget*>{dialog.scope(2), dialog.scope(0), dialog.scope(1)}));
}

TEST_F(FindDialogTest, TheUsersChoicesReachTheForm) {
  FindDialog dialog(form, skin);
  dialog.render();
  dialog.scope(0)->click();
  EXPECT_EQ(s.findMode, FindMode::Header);
  EXPECT_FALSE(form.optFindMode[2].Value);
  dialog.clipBox()->click();
  // The state holds -1 for a set flag, whereas the check box value on the form is 1.
  EXPECT_EQ(s.findClip, -1);
  QLineEdit* edit = dialog.findString()->lineEdit();
  edit->setFocus();
  for (QChar c : QString("abc")) Key(edit, c.unicode(), QString(c));
  EXPECT_EQ(form.cmbFindString.Text(), u"abc");

  // Enter presses the default button: the string is searched for and kept in the history.
  dialog.show();
  // QDialog clicks its default button on Enter only while that button is visible, so show() has to
  // come first.
  Key(edit, Qt::Key_Return, "\r");
  EXPECT_EQ(s.findText, u"abc");
  EXPECT_EQ(form.cmbFindString.List, std::vector<std::u16string>{u"abc"});
  EXPECT_FALSE(form.Visible);
  EXPECT_EQ(platform.LastMessage(), u"検索文字列を含んだｱｰﾃｨｸﾙは見つかりません。");
}

// The regular-expression box stands under the search string, is reached from it by Tab, takes
// the flag of a chosen history entry and is read by the search.
TEST_F(FindDialogTest, TheRegularExpressionBoxFollowsTheHistoryAndIsSearchedWith) {
  FindDialog dialog(form, skin);
  dialog.render();
  dialog.show();
  QCheckBox* box = dialog.regexBox();
  EXPECT_EQ(box->text(), QString::fromUtf8("正規表現(&R)"));
  EXPECT_GT(box->y(), dialog.findString()->geometry().bottom());
  EXPECT_LT(box->geometry().bottom(), dialog.scope(2)->parentWidget()->y());
  // The line edit inside an editable combo box can have its own place in the chain, so the combo
  // box's descendants are passed over.
  QWidget* next = dialog.findString()->nextInFocusChain();
  while (dialog.findString()->isAncestorOf(next)) next = next->nextInFocusChain();
  EXPECT_EQ(next, box);

  box->click();
  QLineEdit* edit = dialog.findString()->lineEdit();
  edit->setFocus();
  for (QChar c : QString("a.c")) Key(edit, c.unicode(), QString(c));
  Key(edit, Qt::Key_Return, "\r");
  EXPECT_EQ(s.findRegex, -1);
  form.Visible = true;
  dialog.render();
  box->click();
  Key(edit, Qt::Key_Return, "\r");
  EXPECT_EQ(s.findRegex, 0);
  // The same text is kept twice because the flag differs: entry 0 is from the search with the box
  // on, entry 1 from the later one with it off.
  ASSERT_EQ(form.cmbFindString.List, (std::vector<std::u16string>{u"a.c", u"a.c"}));

  form.Visible = true;
  dialog.render();
  EXPECT_FALSE(box->isChecked());
  emit dialog.findString()->activated(0);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(form.chkRegex.Value, 1);
  emit dialog.findString()->activated(1);
  EXPECT_FALSE(box->isChecked());
}

// A pattern composed through an input method is searched as a pattern once it is committed.
TEST_F(FindDialogTest, APatternTypedThroughAnInputMethodIsSearched) {
  FindDialog dialog(form, skin);
  dialog.render();
  dialog.show();
  dialog.regexBox()->click();
  QLineEdit* edit = dialog.findString()->lineEdit();
  edit->setFocus();
  for (QChar c : QString("^[")) Key(edit, c.unicode(), QString(c));
  // Composed text is not yet part of the edit's text. The commit replaces it, so "^[" gains
  // "ぁ-ん]+電子" with a single ぁ at the join.
  QInputMethodEvent compose(QString::fromUtf8("ぁ"), {});
  QApplication::sendEvent(edit, &compose);
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("ぁ-ん]+電子"));
  QApplication::sendEvent(edit, &commit);
  EXPECT_EQ(form.cmbFindString.Text(), u"^[ぁ-ん]+電子");
  Key(edit, Qt::Key_Return, "\r");
  EXPECT_EQ(s.findText, u"^[ぁ-ん]+電子");
  EXPECT_EQ(s.findRegex, -1);
  EXPECT_FALSE(form.Visible);
}

TEST_F(FindDialogTest, EscapeHidesTheDialogWithoutASearch) {
  FindDialog dialog(form, skin);
  dialog.render();
  dialog.show();
  // Escape in the open history list closes the list alone.
  form.cmbFindString.List = {u"older"};
  dialog.render();
  dialog.findString()->showPopup();
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  // sendEvent does not redirect keys to an open popup, so the list's focus widget is addressed
  // directly.
  Key(QApplication::activePopupWidget()->focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(form.Visible);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  Key(dialog.findString()->lineEdit(), Qt::Key_Escape);
  EXPECT_FALSE(form.Visible);
  // A search would have left the not-found message here; the form is only hidden and stays loaded.
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(form.Loaded);
}

}  // namespace
}  // namespace bextu
