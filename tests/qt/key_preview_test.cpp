// The main window's key preview: one key press is one command, whatever the command does
// meanwhile, and a chord with Ctrl or Alt types nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <functional>

#include "article_window_fixture.h"
#include "paging/page_store.h"
#include "qt_test_support.h"
#include "state/menu_entries.h"

namespace bextu {
namespace {

class KeyPreviewTest : public ArticleWindowFixture {
 protected:
  void SetUp() override {
    ArticleWindowFixture::SetUp();
    LoadLines(NumberedPages(4));
    ShowWithArticleFocused();
  }
  void TearDown() override { HideAndClose(); }

  // A key pressed and released in the focused widget (in the window when none has the focus) as
  // the toolkit delivers a key that is no menu's shortcut: the shortcut check, the press, the
  // release.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, text);
    override.ignore();
    QApplication::sendEvent(target, &override);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
  }

  // Page 1 of four gets a separator line at its end, then `key` is pressed. The update that the
  // key starts lets the event loop run as the real platform does (the window is disabled and
  // enabled again), and runs `meanwhile` at each of those yields.
  void EditThenKey(int key, const std::function<void()>& meanwhile) {
    LoadLines(NumberedPages(4));
    window.article().widget()->setFocus();
    platform.onDoEvents = [&](int) {
      skin.renderAll();
      if (meanwhile) meanwhile();
      QCoreApplication::processEvents();
    };
    m.mnuOptChgMode_Click(EditModeEntry::On);
    window.render();
    QPlainTextEdit* article = window.article().widget();
    article->moveCursor(QTextCursor::End);
    article->insertPlainText("From q\n");
    ASSERT_EQ(m.Article.Text(), u"From 1\r\nbody\r\nFrom q\r\n");
    Key(key);
    platform.onDoEvents = nullptr;
  }
};

TEST_F(KeyPreviewTest, AFunctionKeyThatEndsAnEditRunsOnceWhenTheUpdateYields) {
  struct Case {
    int key;
    bool moveFocus;  // the command also moves the focus to the window's canvas
    int16_t page;
    bool clipped;
  };
  for (const Case& c : {Case{Qt::Key_F4, false, 2, false}, Case{Qt::Key_F4, true, 2, false},
                        Case{Qt::Key_F9, false, 1, true}, Case{Qt::Key_F9, true, 1, true}}) {
    SCOPED_TRACE(testing::Message()
                 << "F" << c.key - Qt::Key_F1 + 1 << (c.moveFocus ? ", focus moved" : ""));
    EditThenKey(c.key, [&] {
      if (c.moveFocus) window.centralWidget()->setFocus();
    });
    EXPECT_EQ(s.pageCount, 5);
    EXPECT_EQ(s.currentPage, c.page);
    EXPECT_EQ(m.imgClip.Visible, c.clipped);
    EXPECT_EQ(s.clipCount, c.clipped ? 1 : 0);
    // The window was disabled meanwhile, which took the focus; the article has it again.
    if (!c.moveFocus) {
      EXPECT_EQ(QApplication::focusWidget(), window.article().widget());
    }
  }
}

// The second key would run its move inside the update, which would page the edited text again.
TEST_F(KeyPreviewTest, AKeyPressedWhileAnUpdateYieldsRunsNothing) {
  int pressed = 0;
  EditThenKey(Qt::Key_F4, [&] {
    ASSERT_FALSE(window.isEnabled());
    if (pressed++ == 0) Key(Qt::Key_F5);
  });
  ASSERT_GT(pressed, 0);
  EXPECT_EQ(s.pageCount, 5);
  EXPECT_EQ(s.currentPage, 2);
  EXPECT_EQ(window.pageInfo()->text(), "3/5");
}

// Alt+C is the Cancel key of several dialogs: pressed once more in the main window, it must not
// edit the log.
TEST_F(KeyPreviewTest, AChordWithAltTypesNothingIntoTheArticle) {
  m.mnuOptChgMode_Click(EditModeEntry::On);
  window.render();
  QPlainTextEdit* article = window.article().widget();
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
  };
  for (const Case& c :
       {Case{Qt::Key_C, Qt::AltModifier, "c"}, Case{Qt::Key_Z, Qt::AltModifier, "z"},
        Case{Qt::Key_1, Qt::AltModifier, "1"},
        Case{Qt::Key_C, Qt::AltModifier | Qt::ShiftModifier, "C"},
        Case{Qt::Key_X, Qt::AltModifier | Qt::ControlModifier, "x"}}) {
    SCOPED_TRACE(c.text);
    Key(c.key, c.modifiers, c.text);
    EXPECT_EQ(article->toPlainText(), QString("From 1\nbody\n"));
    EXPECT_EQ(m.Article.Text(), u"From 1\r\nbody\r\n");
    EXPECT_EQ(s.docState, DocState::Loaded);
    EXPECT_EQ(s.pageEdited, PendingChange::None);
  }
  // The text box's own chords still act, and a plain key still types.
  Key(Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
  EXPECT_EQ(m.Article.SelLength, 14);
  Key(Qt::Key_Z, Qt::NoModifier, "z");
  EXPECT_EQ(m.Article.Text(), u"z");
  EXPECT_EQ(s.docState, DocState::Changed);
}

}  // namespace
}  // namespace bextu
