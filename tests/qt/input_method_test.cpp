// Text from an input method, sent to the real widgets as QInputMethodEvents: a box that takes no
// typing takes none of it, a composition is no edit until it is committed, and a composition
// still open when the program replaces the text goes into the text it was typed in.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <functional>
#include <string>
#include <type_traits>

#include "app/startup.h"
#include "article_window_fixture.h"
#include "edit/commit_edit.h"
#include "page_jump_fixture.h"
#include "paging/document.h"
#include "paging/page_store.h"
#include "paging/pager.h"
#include "print/frm_print.h"
#include "qt/picture_label.h"
#include "qt/print_dialog.h"
#include "qt/text_views.h"
#include "qt_test_support.h"
#include "state/menu_entries.h"
#include "view/page_view.h"

namespace bextu {
namespace {

// The event an input method sends while the user composes `preedit`.
void Compose(QWidget* target, const QString& preedit) {
  // Only the preedit is filled in and there is no commit string, so the text is shown in the
  // widget without becoming part of its contents.
  QInputMethodEvent event(preedit, {});
  QApplication::sendEvent(target, &event);
}

// The event that ends a composition: `text` is committed (empty: the composition is cancelled).
void Commit(QWidget* target, const QString& text) {
  // A default event has an empty preedit, so it also clears the composition that was open.
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(target, &event);
}

// Asks for both the attribute and the widget's own answer, so a box that refuses in either way
// counts as taking no input method text.
bool TakesInputMethod(QWidget* widget) {
  return widget->testAttribute(Qt::WA_InputMethodEnabled) &&
         widget->inputMethodQuery(Qt::ImEnabled).toBool();
}

// Stored text ends its lines with CR LF, while the widgets use a single line feed. Position 6,
// where several tests put the caret, is the end of "From a", just before the CR LF.
const std::u16string kFirstPage = u"From a\r\nbody a\r\n";
const std::u16string kSecondPage = u"From b\r\nbody b\r\n";

class InputMethodTest : public ArticleWindowFixture {
 protected:
  void SetUp() override {
    ArticleWindowFixture::SetUp();
    LoadLines({u"From a", u"body a", u"From b", u"body b", u"From c", u"body c"});
    ShowWithArticleFocused();
  }
  void TearDown() override { HideAndClose(); }

  // The stored text of the page at `position`.
  std::u16string StoredPage(int16_t position) {
    EXPECT_EQ(FetchPage(s, position), 0);
    return s.articleText;
  }
};

TEST_F(InputMethodTest, ALockedBoxTakesNoInputMethodText) {
  // The box and its text are given as functions because they are looked up after `prepare` has
  // run, which may change what is on show.
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<QPlainTextEdit*()> box;
    std::function<std::u16string()> text;
  };
  const Case cases[] = {
      {"article with editing off", [] {}, [&] { return article(); },
       [&] { return m.Article.Text(); }},
      {"header list",
       [&] {
         // Home in the locked article switches to the header list. The window is still in that
         // mode when the loop ends, and the steps after it begin from there.
         QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
         QApplication::sendEvent(article(), &home);
         ASSERT_EQ(s.displayMode, DisplayMode::HeaderList);
       },
       [&] { return window.title().widget(); }, [&] { return m.txtTitle.Text(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    QPlainTextEdit* box = c.box();
    const std::u16string before = c.text();
    const QString shown = box->toPlainText();
    QTextCursor cursor = box->textCursor();
    // Selects the first four characters. A commit replaces the selection, so any text that got
    // through would show both in the contents and in the selection's end.
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    EXPECT_FALSE(TakesInputMethod(box));
    // The events are sent even though the box reports that it takes none, so the box itself has to
    // drop them.
    Compose(box, QString::fromUtf8("にほんご"));
    Commit(box, QString::fromUtf8("日本語"));
    // U+3000, the full-width space, arrives here as a bare commit with no composition before it.
    Commit(box, QString(QChar(0x3000)));
    EXPECT_EQ(box->toPlainText(), shown);
    EXPECT_EQ(c.text(), before);
    EXPECT_EQ(s.pageEdited, PendingChange::None);
    EXPECT_EQ(s.docState, DocState::Loaded);
    // The selection made before stays; the keyboard still moves it.
    EXPECT_EQ(box->textCursor().selectionEnd(), 4);
  }

  // Switched on, the article takes the text; switched off again, none.
  QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
  // Home in the header list leads back to the article, which must be on show before editing is
  // switched on.
  QApplication::sendEvent(window.title().widget(), &home);
  ASSERT_EQ(s.displayMode, DisplayMode::Article);
  EditingOn();
  EXPECT_TRUE(TakesInputMethod(article()));
  // Selects "From", positions 0 to 4, so the commit turns "From a" into "日本語 a".
  Select(0, 4);
  Commit(article(), QString::fromUtf8("日本語"));
  EXPECT_EQ(m.Article.Text(), u"日本語 a\r\nbody a\r\n");
  skin.dispatch([&] { m.mnuOptChgMode_Click(EditModeEntry::Off); });
  EXPECT_FALSE(TakesInputMethod(article()));
  Commit(article(), QString::fromUtf8("語"));
  EXPECT_EQ(m.Article.Text(), u"日本語 a\r\nbody a\r\n");
}

TEST_F(InputMethodTest, ACompositionIsNoEditUntilItIsCommitted) {
  EditingOn();
  Select(6, 0);
  Compose(article(), QString::fromUtf8("に"));
  // Each preedit replaces the one before it: the composition now reads "にほ", not "ににほ".
  Compose(article(), QString::fromUtf8("にほ"));
  EXPECT_EQ(m.Article.Text(), kFirstPage);
  EXPECT_EQ(s.pageEdited, PendingChange::None);
  Commit(article(), {});  // Esc cancels it
  EXPECT_EQ(m.Article.Text(), kFirstPage);
  EXPECT_EQ(s.pageEdited, PendingChange::None);
  EXPECT_EQ(s.docState, DocState::Loaded);

  Compose(article(), QString::fromUtf8("ほん"));
  // Only the committed text goes in. The composed "ほん" vanishes and "本" lands at position 6, which
  // makes the page changed and not yet written.
  Commit(article(), QString::fromUtf8("本"));
  EXPECT_EQ(m.Article.Text(), u"From a本\r\nbody a\r\n");
  EXPECT_EQ(s.pageEdited, PendingChange::Unwritten);
  EXPECT_EQ(s.docState, DocState::Changed);
}

// Runs the composition cases against the line edit of a one-line box or a combo box.
template <class View, class Box, class... Events>
void ExpectOneLineBoxComposes(Skin& skin, Events... events) {
  QWidget parent;
  Box box;
  box.SetText(u"abc");
  int changes = 0;
  // Attached after SetText, so the initial text cannot be counted as a change.
  box.Change = [&] { ++changes; };
  View view(box, skin, &parent, events...);
  view.render();
  QLineEdit* line = nullptr;
  // A combo box takes its typing in an inner line edit. The choice is made at compile time because
  // widget() returns a different type for each view.
  if constexpr (std::is_same_v<View, ComboBoxView>) {
    line = view.widget()->lineEdit();
  } else {
    line = view.widget();
  }
  // Position 3 is the end of "abc", so the committed "D" gives "abcD".
  line->setCursorPosition(3);
  Compose(line, "d");
  Commit(line, {});
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(box.Text(), u"abc");
  Compose(line, "d");
  Commit(line, "D");
  // Two compositions and a cancel have gone by, yet only the commit of "D" is reported as a
  // change.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(box.Text(), u"abcD");

  // Locked is set in the box alone; render() passes it on to the line edit, which must then refuse
  // the commit as well.
  box.Locked = true;
  view.render();
  EXPECT_FALSE(TakesInputMethod(line));
  Commit(line, "E");
  EXPECT_EQ(box.Text(), u"abcD");
  EXPECT_EQ(line->text(), "abcD");
}

TEST_F(InputMethodTest, ACompositionIsNoEditInAOneLineBox) {
  {
    SCOPED_TRACE("one-line box");
    ExpectOneLineBoxComposes<LineEditView, TextBox>(skin);
  }
  {
    SCOPED_TRACE("combo box");
    // The combo box view takes a further callback, which reaches its constructor through `events`;
    // it does nothing here.
    ExpectOneLineBoxComposes<ComboBoxView, ComboBox>(skin, std::function<void()>([] {}));
  }
}

TEST_F(InputMethodTest, AnOpenCompositionGoesIntoThePageItWasTypedIn) {
  struct Case {
    const char* name;
    std::function<void()> leave;  // leaves the first page while the composition is open
    int16_t page;                 // the page shown afterwards
  };
  const Case cases[] = {
      {"F4",
       [&] {
         // The key goes to the article itself, where the composition is still open.
         QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
         QApplication::sendEvent(article(), &press);
       },
       1},
      {"navigation button",
       [&] {
         QWidget* button = window.arrow(2);
         QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5),
                           button->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
         QApplication::sendEvent(button, &press);
         QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5),
                             button->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::NoButton,
                             Qt::NoModifier);
         QApplication::sendEvent(&window, &release);
       },
       1},
      {"search hit",
       [&] {
         // "From c" stands only on the last page, so the hit leads from page 0 straight to page 2.
         s.findText = u"From c";
         QMenu* find = window.menuBar()->actions().at(2)->menu();
         // FindEntry::FindNext serves as the index into the menu's actions, so the menu must keep
         // the order of that enumeration.
         find->actions().at(FindEntry::FindNext)->trigger();
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (void)ShowPage(s, 0);
    s.currentPage = 0;
    UpdatePageInfo(s);
    // The case before left the document Changed. Without this reset, the check for Changed below
    // would pass even if nothing had been edited.
    s.docState = DocState::Loaded;
    EditingOn();
    Select(6, 0);
    // No commit follows: the composition is still open when `leave` runs.
    Compose(article(), QString::fromUtf8("にほんご"));
    c.leave();
    EXPECT_EQ(s.currentPage, c.page);
    EXPECT_EQ(s.docState, DocState::Changed);
    // The open preedit is kept as typed at position 6 of the page that was left, so "From a" is
    // stored as "From aにほんご".
    EXPECT_EQ(StoredPage(0), u"From aにほんご\r\nbody a\r\n");
    // The page shown now is as stored; nothing is left to land in it.
    const std::u16string shown = StoredPage(c.page);
    EXPECT_EQ(m.Article.Text(), shown);
    EXPECT_EQ(article()->toPlainText().indexOf(QString::fromUtf8("にほんご")), -1);
    // An input method may still send its closing event after the page has changed; that must add
    // nothing to the new page.
    Commit(article(), {});
    EXPECT_EQ(m.Article.Text(), shown);
    // Put the first page back for the next case.
    (void)ShowPage(s, 0);
    s.currentPage = 0;
    skin.dispatch([&] { m.Article.SetText(kFirstPage); });
    // Marks the page as edited by hand, so that CommitEdit has a change to write back.
    s.pageEdited = PendingChange::Unwritten;
    CommitEdit(s);
    s.currentPage = 0;
    (void)ShowPage(s, 0);
    window.render();
    // Every case starts from the original first page, so the test stops here if it could not be
    // restored.
    ASSERT_EQ(StoredPage(0), kFirstPage);
  }
}

TEST_F(InputMethodTest, TypingGoesOnWhileTheInputMethodPassesKeyReleases) {
  EditingOn();
  Select(6, 0);
  Compose(article(), "n");
  // The release of N comes between the preedits "n" and "に". If it ended the composition, the "n"
  // would stay in the text and the page would read "From anに".
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_N, Qt::NoModifier, "n");
  QApplication::sendEvent(article(), &release);
  Compose(article(), QString::fromUtf8("に"));
  Commit(article(), QString::fromUtf8("に"));
  EXPECT_EQ(m.Article.Text(), u"From aに\r\nbody a\r\n");
}

TEST_F(InputMethodTest, ThePageNumberBoxTakesDigitsOnlyAsTyped) {
  PageJumpOnScreen jump(s, skin);
  jump.Open();
  jump.Show();
  FrmPageJump& form = jump.form;
  PageJumpDialog& dialog = jump.dialog;
  QLineEdit* number = dialog.number();
  EXPECT_FALSE(TakesInputMethod(number));
  EXPECT_TRUE(number->inputMethodHints() & Qt::ImhDigitsOnly);
  Compose(number, QString::fromUtf8("１２"));
  Commit(number, QString::fromUtf8("１２"));
  EXPECT_EQ(form.txtNewPage.Text(), u" 1");
  for (const char* digit : {"2", "3"}) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (digit[0] - '0'), Qt::NoModifier, digit);
    QApplication::sendEvent(number, &key);
  }
  EXPECT_EQ(form.txtNewPage.Text(), u"23");
  dialog.hide();
}

// Full-width digits read as no number: a range 7 to 9 would print page 1 alone, a margin of 12
// none. The print dialog's number boxes take keys as typed, as the page number box does.
TEST_F(InputMethodTest, ThePrintDialogsNumberBoxesTakeDigitsOnlyAsTyped) {
  FrmPrint form(s);
  EnsureLoaded(form);
  form.Visible = true;
  PrintDialog dialog(form, skin);
  dialog.render();
  dialog.show();
  for (QLineEdit* box : {dialog.pageBox(0), dialog.pageBox(1), dialog.marginBox()}) {
    SCOPED_TRACE(box->accessibleName().toStdString());
    EXPECT_FALSE(TakesInputMethod(box));
    EXPECT_TRUE(box->inputMethodHints() & Qt::ImhDigitsOnly);
  }
  QLineEdit* margin = dialog.marginBox();
  const std::u16string before = form.txtLineTab.Text();
  margin->setFocus();
  margin->selectAll();
  Compose(margin, QString::fromUtf8("１２"));
  Commit(margin, QString::fromUtf8("１２"));
  EXPECT_EQ(form.txtLineTab.Text(), before);
  dialog.hide();
}

}  // namespace
}  // namespace bextu
