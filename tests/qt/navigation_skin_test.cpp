/*
 * Drives the window skin with synthetic Qt mouse and key events and checks both sides of the
 * binding: the model and state (m, s) and the widgets that mirror them. A test sends an event to a
 * widget, the skin turns it into a model change, and the test then reads the page, the text, the
 * focus or the timer. QApplication::sendEvent delivers before it returns, so results can be
 * checked on the next line, while focus, window showing and timer ticks are waited for with
 * test::WaitFor. Pages are counted from 0 in s.currentPage but from 1 on screen, so index 1 of 12
 * reads "2/12".
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include "app/startup.h"
#include "article_window_fixture.h"
#include "page_jump_fixture.h"
#include "paging/document.h"
#include "paging/page_store.h"
#include "paging/pager.h"
#include "platform/text.h"
#include "qt/article_window.h"
#include "qt/picture_label.h"
#include "qt/qt_text.h"
#include "qt_test_support.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "support/fake_platform.h"
#include "view/page_view.h"

namespace bextu {
namespace {

// Starts each test with a visible window on page 0 of a 12-page document and offers helpers that
// imitate input.
class NavigationSkinTest : public ArticleWindowFixture {
 protected:
  void SetUp() override {
    ArticleWindowFixture::SetUp();
    LoadLines(NumberedPages(12));
    // Visibility is set on the model and carried to the real window by render(); the wait keeps a
    // test from sending events before the window is up.
    m.Visible = true;
    window.render();
    ASSERT_TRUE(test::WaitFor([&] { return window.isVisible(); }));
  }
  void TearDown() override { HideAndClose(); }

  // Sends one mouse event at a fixed point, (5, 5) inside the target. Qt reports the buttons still
  // held after the event, so a release carries NoButton while a press or double click carries
  // LeftButton.
  void Mouse(QWidget* target, QEvent::Type type) {
    QMouseEvent event(type, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
  // A key pressed and released in the widget that has the focus.
  void Key(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The target is picked once, before the press, so the release goes to the same widget even
    // when the press moves the focus. Without a focused widget the window itself gets both.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
  }
  // Finds the running timer by comparing intervals with the model's current timPlayTimer.Interval,
  // so the answer depends on that value at the time of the call. Returns null when no active timer
  // matches.
  QTimer* PlayTimer() {
    for (QTimer* t : window.findChildren<QTimer*>()) {
      if (t->isActive() && t->interval() == m.timPlayTimer.Interval) return t;
    }
    return nullptr;
  }
};

TEST_F(NavigationSkinTest, PressingAButtonHidesItUntilTheRelease) {
  // The page turns on the press already: index 0 becomes 1 before any release is sent.
  Mouse(window.arrow(2), QEvent::MouseButtonPress);
  EXPECT_EQ(s.currentPage, 1);
  EXPECT_TRUE(window.arrow(2)->isHidden());
  EXPECT_EQ(window.pageInfo()->text(), "2/12");
  // The hidden button no longer gets the release; the window hands it over.
  Mouse(&window, QEvent::MouseButtonRelease);
  EXPECT_FALSE(window.arrow(2)->isHidden());
  EXPECT_TRUE(m.Arrow[2].Visible);
}

TEST_F(NavigationSkinTest, ADoubleClickRunsTheRepeatTimerAndTheStripStopsIt) {
  // This is the order in which Qt reports a real double click: press, release, double click,
  // release.
  Mouse(window.arrow(3), QEvent::MouseButtonPress);
  Mouse(window.arrow(3), QEvent::MouseButtonRelease);
  Mouse(window.arrow(3), QEvent::MouseButtonDblClick);
  Mouse(window.arrow(3), QEvent::MouseButtonRelease);
  EXPECT_EQ(m.timPlayTimer.Interval, 100);
  ASSERT_NE(PlayTimer(), nullptr);
  // No further input is sent here, so the page can reach index 10 only through timer ticks.
  ASSERT_TRUE(test::WaitFor([&] { return s.currentPage == 10; }));
  Mouse(window.backArrow(), QEvent::MouseButtonPress);
  Mouse(window.backArrow(), QEvent::MouseButtonRelease);
  EXPECT_EQ(m.timPlayTimer.Interval, 0);
  EXPECT_EQ(PlayTimer(), nullptr);
}

TEST_F(NavigationSkinTest, KeysReachTheModelBeforeTheTextBox) {
  // Focus arrives only once the window is active. Without the wait, Key() could aim at another
  // widget or at the window.
  window.activateWindow();
  window.article().widget()->setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return window.article().widget()->hasFocus(); }));
  Key(Qt::Key_F4);
  EXPECT_EQ(s.currentPage, 1);
  EXPECT_EQ(window.pageInfo()->text(), "2/12");

  Key(Qt::Key_Home);
  EXPECT_EQ(s.displayMode, DisplayMode::HeaderList);
  ASSERT_TRUE(test::WaitFor([&] { return window.title().widget()->hasFocus(); }));
  Key(Qt::Key_Down);
  // Index 2 is the third page, hence the selected line "●Page No. 3"; in the same way Enter on
  // "●Page No. 6" below gives index 5.
  EXPECT_EQ(s.currentPage, 2);
  EXPECT_EQ(window.title().widget()->textCursor().selectedText(), "●Page No. 3");

  // The caret in the list picks the page with Enter.
  QTextCursor cursor = window.title().widget()->textCursor();
  // setPosition without KeepAnchor also drops the selection, so only the caret's place is left to
  // tell which page is meant.
  cursor.setPosition(
      static_cast<int>(window.title().widget()->toPlainText().indexOf("●Page No. 6")));
  window.title().widget()->setTextCursor(cursor);
  Key(Qt::Key_Return, "\r");
  EXPECT_EQ(s.currentPage, 5);
  EXPECT_EQ(s.displayMode, DisplayMode::HeaderList);
  EXPECT_EQ(s.docState, DocState::Loaded);
}

TEST_F(NavigationSkinTest, TypingReachesTheArticleOnlyWithEditingOn) {
  window.activateWindow();
  window.article().widget()->setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return window.article().widget()->hasFocus(); }));
  Key(Qt::Key_X, "x");
  EXPECT_EQ(s.pageEdited, PendingChange::None);
  EXPECT_EQ(m.Article.Text(), u"From 1\r\nbody\r\n");
  // The menu handler runs inside skin.dispatch, and the same key that was ignored before now
  // inserts its "x" at the caret, in front of "From 1".
  skin.dispatch([&] { m.mnuOptChgMode_Click(0); });
  Key(Qt::Key_X, "x");
  EXPECT_EQ(s.pageEdited, PendingChange::Unwritten);
  EXPECT_EQ(m.Article.Text(), u"xFrom 1\r\nbody\r\n");
}

TEST_F(NavigationSkinTest, WithEditingOffTheKeysMoveTheCaretAndSelectButDoNotType) {
  ASSERT_EQ(s.editEnabled, 0);
  window.activateWindow();
  window.article().widget()->setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return window.article().widget()->hasFocus(); }));
  // Right puts the caret at 1, and two Shift+Right extend the selection to 3, which covers "ro" of
  // "From 1". Down then keeps column 3 on the line "body", so Shift+End selects just "y".
  Key(Qt::Key_Right);
  Key(Qt::Key_Right, {}, Qt::ShiftModifier);
  Key(Qt::Key_Right, {}, Qt::ShiftModifier);
  EXPECT_EQ(m.Article.SelStart, 1);
  EXPECT_EQ(m.Article.SelText(), u"ro");
  Key(Qt::Key_Down);
  Key(Qt::Key_End, {}, Qt::ShiftModifier);
  EXPECT_EQ(m.Article.SelText(), u"y");
  // These keys are sent while "y" is still selected, so a key that did edit would change the text
  // compared below.
  Key(Qt::Key_Delete);
  Key(Qt::Key_Backspace, "\b");
  Key(Qt::Key_X, "x");
  EXPECT_EQ(m.Article.Text(), u"From 1\r\nbody\r\n");
  EXPECT_EQ(s.pageEdited, PendingChange::None);
}

TEST_F(NavigationSkinTest, EachHeaderListShowsItsLeftEdge) {
  CloseDocument(s);
  // One q is passed through every FeedLine and on to CommitPage, so the whole document is fed as a
  // single run.
  int16_t q = 0;
  StartPage(s);
  for (int k = 1; k <= 25; ++k) {
    // The 300 extra characters make the header lines wider than the list; the assertion on
    // maximum() below confirms that there is something to scroll.
    ASSERT_EQ(FeedLine(s, q, u"From " + DecimalText(k) + std::u16string(300, u'x')), 0);
    ASSERT_EQ(FeedLine(s, q, u"body"), 0);
  }
  ASSERT_EQ(CommitPage(s, q), 0);
  m.Article.Enabled = true;
  (void)ShowPage(s, 0);
  UpdatePageInfo(s);
  window.render();
  window.activateWindow();
  window.article().widget()->setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return window.article().widget()->hasFocus(); }));
  QScrollBar* sideways = window.title().widget()->horizontalScrollBar();
  Key(Qt::Key_Home);
  ASSERT_EQ(s.displayMode, DisplayMode::HeaderList);
  ASSERT_GT(sideways->maximum(), 0);
  EXPECT_EQ(sideways->value(), 0);
  // The user scrolls sideways; the next group's list starts at the left edge again.
  sideways->setValue(sideways->maximum());
  // Ten Downs bring the top of the list to page 10, which proves that a new group was drawn and
  // not just a new line selected.
  for (int i = 0; i < 10; ++i) Key(Qt::Key_Down);
  ASSERT_EQ(s.headerViewTop, 10);
  EXPECT_EQ(sideways->value(), 0);
  Key(Qt::Key_Home);
  Key(Qt::Key_Home);
  EXPECT_EQ(sideways->value(), 0);
}

TEST_F(NavigationSkinTest, ThePageJumpDialogMirrorsItsFormAndJumps) {
  PageJumpOnScreen jump(s, skin);
  jump.Open();
  FrmPageJump& form = jump.form;
  PageJumpDialog& dialog = jump.dialog;
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("bexTU:ページジャンプ"));
  EXPECT_TRUE(dialog.number()->alignment() & Qt::AlignRight);
  EXPECT_TRUE(dialog.button(0)->isDefault());
  EXPECT_EQ(dialog.button(1)->text(), QString::fromUtf8("ｷｬﾝｾﾙ(&C)"));
  EXPECT_LE(dialog.button(1)->geometry().bottom(), dialog.height());

  jump.Show();
  // The number is preset with a leading space, and all of it is selected, so the first typed key
  // replaces it: "7" gives "7" and not " 17".
  EXPECT_EQ(dialog.number()->selectedText(), " 1");
  for (QChar c : QString("7")) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QString(c));
    QApplication::sendEvent(dialog.number(), &key);
  }
  EXPECT_EQ(form.txtNewPage.Text(), u"7");
  // The first Enter only moves the focus to OK; the second, on OK, jumps.
  dialog.activateWindow();
  dialog.number()->setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return dialog.number()->hasFocus(); }));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(dialog.number(), &enter);
  EXPECT_TRUE(form.focusOk);
  EXPECT_TRUE(dialog.button(0)->hasFocus());
  // Still page 0 with the form open, so the first Enter has not jumped. The second one turns the
  // typed 7 into index 6 and hides the form.
  EXPECT_EQ(s.currentPage, 0);
  EXPECT_TRUE(form.Visible);
  QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(dialog.button(0), &again);
  EXPECT_EQ(s.currentPage, 6);
  EXPECT_FALSE(form.Visible);
}

// The page jump dialog over the skin fixture, opened as the Find menu opens it.
class PageJumpSkinTest : public NavigationSkinTest {
 protected:
  void SetUp() override {
    NavigationSkinTest::SetUp();
    jump.Open();
    jump.Show();
  }
  // Types `text` into the number box as key presses, each with its Qt key.
  void Type(const QString& text) {
    for (QChar c : text) {
      // Qt names a letter by its capital; the other keys here by their character.
      const int key = c.toUpper().unicode();
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
      QApplication::sendEvent(dialog.number(), &press);
    }
  }
  // For keys that produce no character, such as Escape or Tab; the event carries an empty text.
  void Press(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(dialog.number(), &press);
  }

  // The two references below bind to parts of jump, and members are initialised in order of
  // declaration, so jump has to come first.
  PageJumpOnScreen jump{s, skin};
  FrmPageJump& form = jump.form;
  PageJumpDialog& dialog = jump.dialog;
};

TEST_F(PageJumpSkinTest, EveryTypedCharacterReachesTheNumber) {
  // `page` is the index expected after OK, one less than the page number: "1e1" is read as 10 and
  // gives 9. "2.5" gives 2, so the fraction is not simply cut off, which would give 1. "-4" ends
  // on 0, the page each case starts from.
  struct Case {
    const char* typed;
    int16_t page;
  };
  // The text typed replaces the selected " 1"; OK jumps by the leading number of the whole text.
  for (const Case& c :
       {Case{"2.5", 2}, Case{"-4", 0}, Case{"+3", 2}, Case{" 7", 6}, Case{"1e1", 9}}) {
    SCOPED_TRACE(c.typed);
    // The click on OK in the previous case may have moved the page and hidden the form, so number,
    // page and visibility are all set again before Form_Activate runs.
    form.txtNewPage.SetText(u" 1");
    s.currentPage = 0;
    form.Visible = true;
    skin.dispatch([&] { form.Form_Activate(); });
    Type(c.typed);
    // The first check compares the box with what was typed, the second compares the model with the
    // box, so a character lost on either side shows up.
    EXPECT_EQ(dialog.number()->text(), c.typed);
    EXPECT_EQ(FromQString(dialog.number()->text()), form.txtNewPage.Text());
    dialog.button(0)->click();
    EXPECT_EQ(s.currentPage, c.page);
  }
}

TEST_F(PageJumpSkinTest, EscapeInTheNumberCancels) {
  // OK would take 9 to index 8, so staying on page 0 shows that the typed number was dropped.
  Type("9");
  Press(Qt::Key_Escape);
  EXPECT_FALSE(form.Visible);
  EXPECT_EQ(s.currentPage, 0);
}

TEST_F(PageJumpSkinTest, TabMovesTheFocusOn) {
  // The box must really hold the focus first; otherwise the final check would pass without Tab
  // having done anything.
  dialog.activateWindow();
  dialog.number()->setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return dialog.number()->hasFocus(); }));
  Press(Qt::Key_Tab);
  EXPECT_FALSE(dialog.number()->hasFocus());
}

}  // namespace
}  // namespace bextu
