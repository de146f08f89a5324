// What assistive tools (a screen reader over AT-SPI) see of the windows: roles, names, actions.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <vector>

#include "app/startup.h"
#include "article_window_fixture.h"
#include "page_jump_fixture.h"
#include "paging/document.h"
#include "paging/page_store.h"
#include "paging/pager.h"
#include "platform/display_text.h"
#include "platform/text.h"
#include "print/frm_print.h"
#include "qt/env_dialog.h"
#include "qt/find_dialog.h"
#include "qt/net_env_dialog.h"
#include "qt/picture_label.h"
#include "qt/print_dialog.h"
#include "qt/qt_text.h"
#include "qt/read_log_dialog.h"
#include "qt_test_support.h"
#include "search/frm_find.h"
#include "settings/frm_env.h"
#include "settings/frm_net_env.h"
#include "state/frm_read_log.h"
#include "state/menu_entries.h"
#include "view/page_view.h"

namespace bextu {
namespace {

// The interface belongs to Qt's accessibility cache, so callers must not delete it.
QAccessibleInterface* Accessible(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

// The object must have an accessible interface, since the result is used without a null check.
QString Name(QObject* object) {
  return Accessible(object)->text(QAccessible::Name);
}

// The labels that assistive tools give as the caption of `box`.
QStringList LabelsOf(QWidget* box) {
  // Qt returns pairs of a related object and the kind of relation; asking for Label leaves just
  // the objects that act as a caption for the box.
  QStringList labels;
  for (const auto& [label, relation] : Accessible(box)->relations(QAccessible::Label)) {
    labels << label->text(QAccessible::Name);
  }
  return labels;
}

// Every box of `dialog` that takes text or a choice is named after its label, in the order in
// which they were placed. A combo box, whose name on Linux is its text, is labelled by it.
void ExpectEveryBoxNamedByItsLabel(QWidget& dialog, const QStringList& expected) {
  // The names are gathered in the order findChildren yields the widgets and compared as a list, so
  // adding, removing or reordering a box in a dialog changes the expected value.
  QStringList names;
  for (QWidget* box : dialog.findChildren<QWidget*>()) {
    if (qobject_cast<QComboBox*>(box->parentWidget())) continue;  // a combo box's own line
    SCOPED_TRACE(box->metaObject()->className());
    // The name of a combo box may be its current text, so the check goes through the label
    // relation: the accessible name set on the widget must be among its labels.
    if (qobject_cast<QComboBox*>(box)) {
      EXPECT_TRUE(LabelsOf(box).contains(box->accessibleName()));
    } else if (qobject_cast<QLineEdit*>(box) || qobject_cast<QListWidget*>(box)) {
      // For line edits and lists, the name that tools hear must equal the one set on the widget.
      // If none was set, an empty entry reaches the list and the last comparison fails.
      EXPECT_EQ(Name(box), box->accessibleName());
    } else {
      // Buttons, labels and plain containers are not boxes and add no name.
      continue;
    }
    names << box->accessibleName();
  }
  EXPECT_EQ(names, expected);
}

// Gives each test a window over twelve short pages, opened at the first. The base SetUp runs first
// because it checks the temporary folder that the pages need. The page store is reset in TearDown,
// while that folder and the state still exist; both go only with the fixture itself.
class ArticleAccessibilityTest : public ArticleWindowFixture {
 protected:
  void SetUp() override {
    ArticleWindowFixture::SetUp();
    LoadLines(NumberedPages(12));
  }
  void TearDown() override { ResetPageStore(s); }

  // Runs the press action of `object` as an assistive tool does.
  static void Press(QObject* object) {
    // The call goes through the accessible action and sends no mouse events, so it proves that the
    // action itself reaches the button's handler. A missing action interface fails the test and
    // leaves Press before the null pointer is used.
    QAccessibleActionInterface* actions = Accessible(object)->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::pressAction());
  }
};

TEST_F(ArticleAccessibilityTest, NavigationButtonsArePressableButtonsNamedWithTheirKeys) {
  // The array index is the arrow's index, and its key is F(index + 2): arrow 0 is F2 and arrow 7
  // is F9. A change to the key or the order has to be made in these names too.
  const std::vector<const char*> names{"5ページ戻る (F2)",
                                       "前のページ (F3)",
                                       "次のページ (F4)",
                                       "5ページ進む (F5)",
                                       "自動送りを止める (F6)",
                                       "前のクリップ付きページ (F7)",
                                       "次のクリップ付きページ (F8)",
                                       "クリップを付ける/外す (F9)"};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    QAccessibleInterface* arrow = Accessible(window.arrow(i));
    EXPECT_EQ(arrow->role(), QAccessible::Button);
    EXPECT_EQ(arrow->text(QAccessible::Name), QString::fromUtf8(names[static_cast<size_t>(i)]));
    ASSERT_NE(arrow->actionInterface(), nullptr);
    EXPECT_TRUE(arrow->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
  }
}

TEST_F(ArticleAccessibilityTest, PressingAButtonMovesAsAClickAndLeavesItRaised) {
  // Pages count from 0. Five forward from 0 gives 5, one back gives 4, and five back from 4 stops
  // at 0 instead of going negative.
  Press(window.arrow(3));
  EXPECT_EQ(s.currentPage, 5);
  Press(window.arrow(1));
  EXPECT_EQ(s.currentPage, 4);
  Press(window.arrow(0));
  EXPECT_EQ(s.currentPage, 0);
  // In the model a raised arrow is a visible one, so each must be back to visible after the
  // presses, and the widget must agree with the model.
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(m.Arrow[static_cast<size_t>(i)].Visible) << i;
  EXPECT_FALSE(window.arrow(0)->isHidden());
}

TEST_F(ArticleAccessibilityTest, TheTwoTextsAndTheIndicatorsAreNamed) {
  EXPECT_EQ(Name(window.article().widget()), QString::fromUtf8("アーティクル本文"));
  EXPECT_EQ(Name(window.title().widget()), QString::fromUtf8("アーティクルヘッダ一覧"));
  // The indicators have the role of a picture, so a tool does not offer them as something to
  // operate.
  EXPECT_EQ(Accessible(window.clip())->role(), QAccessible::Graphic);
  EXPECT_EQ(Name(window.clip()), QString::fromUtf8("クリップ付きのページ"));
  EXPECT_EQ(Accessible(window.check())->role(), QAccessible::Graphic);
  EXPECT_EQ(Name(window.check()), QString::fromUtf8("検索に一致したページ"));
  // The indicators show; they do nothing.
  EXPECT_FALSE(Accessible(window.clip())
                   ->actionInterface()
                   ->actionNames()
                   .contains(QAccessibleActionInterface::pressAction()));
}

// The page information says the clip and search-hit state that the indicators show; its name
// follows every change (a changed name is what a screen reader announces).
TEST_F(ArticleAccessibilityTest, PageInformationSpeaksTheIndicators) {
  EXPECT_EQ(Accessible(window.pageInfo())->role(), QAccessible::StaticText);
  EXPECT_EQ(Name(window.pageInfo()), QString::fromUtf8("ページ 1/12"));
  // Arrow 7 toggles the clip on the current page; the same press further down takes it off again.
  Press(window.arrow(7));
  EXPECT_EQ(Name(window.pageInfo()), QString::fromUtf8("ページ 1/12、クリップ付き"));
  // No search is run here; the hit indicator is switched on in the model by hand. Such a direct
  // change reaches the widgets only through render(), whereas the presses bring the window up to
  // date themselves.
  m.ImgCheck.Visible = true;
  window.render();
  EXPECT_EQ(Name(window.pageInfo()), QString::fromUtf8("ページ 1/12、クリップ付き、検索に一致"));
  Press(window.arrow(7));
  EXPECT_EQ(Name(window.pageInfo()), QString::fromUtf8("ページ 1/12、検索に一致"));
  // Moving on sets the indicators from the new page, which has neither clip nor hit, so the hit
  // set by hand disappears from the name.
  Press(window.arrow(2));
  EXPECT_EQ(Name(window.pageInfo()), QString::fromUtf8("ページ 2/12"));
}

// Qt keeps the mouse and the keys from the main window while a dialog is open over it; a screen
// reader's press on its buttons and menu entries reaches nothing either.
TEST_F(ArticleAccessibilityTest, NothingInTheMainWindowActsUnderAnOpenDialog) {
  m.mnuFindArray[FindEntry::LastPage].Enabled = true;
  window.render();
  QMenu* find = window.menuBar()->actions().at(2)->menu();
  QAccessibleInterface* lastPage = Accessible(find)->child(FindEntry::LastPage);
  ASSERT_NE(lastPage, nullptr);
  ASSERT_EQ(lastPage->object(), find->actions().at(FindEntry::LastPage));
  auto pressAll = [&] {
    Press(window.arrow(2));
    Press(window.arrow(7));
    lastPage->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  };
  int16_t pageUnderTheDialog = -1;
  int16_t clipsUnderTheDialog = -1;
  QDialog dialog;
  test::OnNextModalDialog([&](QDialog& d) {
    pressAll();
    pageUnderTheDialog = s.currentPage;
    clipsUnderTheDialog = s.clipCount;
    d.accept();
  });
  dialog.exec();
  EXPECT_EQ(pageUnderTheDialog, 0);
  EXPECT_EQ(clipsUnderTheDialog, 0);
  pressAll();
  EXPECT_EQ(s.currentPage, s.lastPage);
  EXPECT_EQ(s.clipCount, 1);
}

// An assistive tool may write into a text box through its editable text. The article takes no
// such text while a dialog is open over it, nor while it is locked (the edit function is off).
TEST_F(ArticleAccessibilityTest, TheArticleTakesNoWrittenTextUnderADialogOrLocked) {
  QAccessibleEditableTextInterface* editable =
      Accessible(window.article().widget())->editableTextInterface();
  ASSERT_NE(editable, nullptr);
  const std::u16string before = m.Article.Text();
  ASSERT_TRUE(m.Article.Locked);
  editable->insertText(0, "locked ");
  EXPECT_EQ(m.Article.Text(), before);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(window.article().widget()->toPlainText(), ToQString(ToDisplayText(before)));

  m.mnuOptChgMode_Click(EditModeEntry::On);
  window.render();
  QDialog dialog;
  test::OnNextModalDialog([&](QDialog& d) {
    editable->insertText(0, "under ");
    d.accept();
  });
  dialog.exec();
  EXPECT_EQ(m.Article.Text(), before);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(window.article().widget()->toPlainText(), ToQString(ToDisplayText(before)));
  editable->insertText(0, "x");
  EXPECT_EQ(m.Article.Text(), u"x" + before);
  EXPECT_EQ(s.docState, DocState::Changed);
}

// Each test builds a form model, loads it, marks it visible and then lays a Qt dialog over it. The
// platform is declared before the state that refers to it, and tests declare the form before its
// dialog, so that the dialog is destroyed first.
class DialogAccessibilityTest : public testing::Test {
 protected:
  DialogAccessibilityTest() { SetDefaultSettings(s); }

  FakePlatform platform;
  AppState s{platform};
  Skin skin;
};

TEST_F(DialogAccessibilityTest, FindStringIsLabelledAndScopesAreRadioButtonsThatArrowsMove) {
  FrmFind form{s};
  EnsureLoaded(form);
  form.Visible = true;
  // With text in the box, a combo box that is named by its text can be told from one that is
  // labelled properly.
  form.cmbFindString.SetText(u"typed");
  FindDialog dialog(form, skin);
  dialog.render();
  ExpectEveryBoxNamedByItsLabel(dialog, {QString::fromUtf8("検索文字列")});

  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Accessible(dialog.scope(i))->role(), QAccessible::RadioButton) << i;
  }
  // Scope 2 stands at the top; Down moves to the one below it and selects it in the model.
  ASSERT_TRUE(form.optFindMode[2].Value);
  // The order on screen differs from the index order, so the button directly beneath is found by
  // position: of scopes 0 and 1, the one with the smaller y.
  QRadioButton* below =
      dialog.scope(0)->y() < dialog.scope(1)->y() ? dialog.scope(0) : dialog.scope(1);
  const int belowIndex = below == dialog.scope(0) ? 0 : 1;
  dialog.show();
  dialog.activateWindow();
  // Keyboard focus takes effect only in an active window, and activation arrives from the window
  // system some time after the request. The key is therefore sent only once the window is active.
  ASSERT_TRUE(test::WaitFor([&] { return dialog.isActiveWindow(); }));
  dialog.scope(2)->setFocus();
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so model and buttons can be checked right after
  // it.
  QApplication::sendEvent(dialog.scope(2), &down);
  EXPECT_TRUE(form.optFindMode[static_cast<size_t>(belowIndex)].Value);
  EXPECT_FALSE(form.optFindMode[2].Value);
  EXPECT_TRUE(below->isChecked());
  EXPECT_FALSE(dialog.scope(2)->isChecked());
}

// The find dialog's two check boxes read alike; the frames they stand in tell them apart.
TEST_F(DialogAccessibilityTest, TheFindDialogsFramesAreNamed) {
  FrmFind form{s};
  EnsureLoaded(form);
  form.Visible = true;
  FindDialog dialog(form, skin);
  dialog.render();
  for (QGroupBox* frame : dialog.findChildren<QGroupBox*>()) {
    EXPECT_EQ(Accessible(frame)->role(), QAccessible::Grouping);
  }
  EXPECT_EQ(Name(dialog.scope(0)->parentWidget()), QString::fromUtf8("検索範囲"));
  QStringList framesOfCheckBoxes;
  for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
    // The pattern box stands under the search string, outside the frames.
    if (qobject_cast<QGroupBox*>(box->parentWidget()))
      framesOfCheckBoxes << Name(box->parentWidget());
  }
  framesOfCheckBoxes.sort();
  EXPECT_EQ(framesOfCheckBoxes,
            (QStringList{QString::fromUtf8("全ページを検索"), QString::fromUtf8("次・前を検索")}));
}

// The paging dialog's frame is named, and its count is captioned by "ページ数:" and still read as
// the count.
TEST_F(DialogAccessibilityTest, ThePagingDialogsFrameIsNamedAndItsCountCaptioned) {
  FrmReadLog form{s};
  EnsureLoaded(form);
  form.Visible = true;
  form.lblPageCount.Caption = u"12";
  ReadLogDialog dialog(form, skin);
  dialog.render();
  QGroupBox* frame = dialog.findChild<QGroupBox*>();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Name(frame), QString::fromUtf8("ページ処理"));
  EXPECT_EQ(LabelsOf(dialog.pageCountLabel()), QStringList{QString::fromUtf8("ページ数:")});
  EXPECT_EQ(Name(dialog.pageCountLabel()), "12");
}

TEST_F(DialogAccessibilityTest, PageJumpBoxIsNamedAfterItsLabel) {
  PageJumpOnScreen jump(s, skin);
  jump.Open();
  PageJumpDialog& dialog = jump.dialog;
  EXPECT_EQ(Name(dialog.number()), "Page No.");
  ExpectEveryBoxNamedByItsLabel(dialog, {"Page No."});
}

TEST_F(DialogAccessibilityTest, SettingsAndPrintBoxesAreNamedAfterTheirLabels) {
  FrmEnv env(s);
  EnsureLoaded(env);
  env.Visible = true;
  {
    // The inner block ends the dialog before the next one is built, while its form model lives on
    // outside.
    EnvDialog dialog(env, skin);
    dialog.render();
    ExpectEveryBoxNamedByItsLabel(
        dialog, {QString::fromUtf8("引用記号"), QString::fromUtf8("ﾛｸﾞﾌｧｲﾙ名称のﾊﾟﾀｰﾝ"),
                 QString::fromUtf8("ﾛｸﾞﾌｧｲﾙの格納ﾃﾞｨﾚｸﾄﾘ"), QString::fromUtf8("デフォルトネット")});
  }
  FrmNetEnv net(s);
  EnsureLoaded(net);
  net.Visible = true;
  {
    NetEnvDialog dialog(net, skin);
    dialog.render();
    ExpectEveryBoxNamedByItsLabel(
        dialog, {QString::fromUtf8("ネット名称"), QString::fromUtf8("ﾛｸﾞﾌｧｲﾙ名のﾌﾟﾘﾌｨｯｸｽ"),
                 QString::fromUtf8("ｾﾊﾟﾚｰﾀ行の定義"), QString::fromUtf8("ｾﾊﾟﾚｰﾀ行編集ﾎﾞｯｸｽ")});
  }
  FrmPrint print(s);
  EnsureLoaded(print);
  print.Visible = true;
  {
    PrintDialog dialog(print, skin);
    dialog.render();
    // The two page boxes come first and the margin box last, as in the dialog.
    ExpectEveryBoxNamedByItsLabel(dialog,
                                  {QString::fromUtf8("開始ﾍﾟｰｼﾞ"), QString::fromUtf8("終了ﾍﾟｰｼﾞ"),
                                   QString::fromUtf8("左余白(ｽﾍﾟｰｽ数)")});
    for (QRadioButton* option : dialog.findChildren<QRadioButton*>()) {
      // Radio buttons are passed over by the helper above, so their role is checked here.
      EXPECT_EQ(Accessible(option)->role(), QAccessible::RadioButton);
    }
  }
}

}  // namespace
}  // namespace bextu
