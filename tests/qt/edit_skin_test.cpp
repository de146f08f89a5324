// The Edit menu in the main window: its drop-down and entries reach the model, and its shortcuts
// reach the menu instead of the text box; so do the desktop's usual keys of the other menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "app/startup.h"
#include "article_window_fixture.h"
#include "paging/page_store.h"
#include "paging/pager.h"
#include "qt_test_support.h"
#include "state/menu_entries.h"
#include "view/page_view.h"

namespace bextu {
namespace {

class EditSkinTest : public ArticleWindowFixture {
 protected:
  void SetUp() override {
    ArticleWindowFixture::SetUp();
    LoadLines({u"From a", u"body a", u"From b", u"body b"});
    ShowWithArticleFocused();
  }
  void TearDown() override { HideAndClose(); }

  QMenu* EditMenu() const { return window.menuBar()->actions().at(1)->menu(); }

  // Ctrl and `key` pressed in the article text box, as the toolkit delivers it: the shortcut
  // check first, then the key press unless a shortcut took it.
  void CtrlKey(int key) {
    QWidget* target = window.article().widget();
    QKeyEvent override(QEvent::ShortcutOverride, key, Qt::ControlModifier);
    override.ignore();
    QApplication::sendEvent(target, &override);
    EXPECT_TRUE(override.isAccepted());
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    QApplication::sendEvent(target, &release);
  }
};

TEST_F(EditSkinTest, DropDownAndEntriesRunTheModel) {
  emit EditMenu()->aboutToShow();
  const QList<QAction*> entries = EditMenu()->actions();
  EXPECT_FALSE(entries[EditEntry::DeleteArticle]->isEnabled());
  EXPECT_TRUE(entries[EditEntry::CopyArticle]->isEnabled());
  entries[EditEntry::CopyArticle]->trigger();
  EXPECT_EQ(platform.clipboard, u"From a\r\nbody a\r\n");
}

TEST_F(EditSkinTest, ShortcutsGoToTheMenuAndActAsItsLastDropDownLeftThem) {
  QGuiApplication::clipboard()->setText("untouched");
  m.Article.SelStart = 0;
  m.Article.SelLength = 6;
  window.render();
  emit EditMenu()->aboutToShow();
  CtrlKey(Qt::Key_C);
  EXPECT_EQ(platform.clipboard, u"From a");

  // Copy disabled: neither the menu nor the text box copies.
  platform.clipboard.reset();
  m.mnuEditArray[EditEntry::Copy].Enabled = false;
  m.Article.SelLength = 6;
  window.render();
  CtrlKey(Qt::Key_C);
  EXPECT_EQ(platform.clipboard, std::nullopt);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("untouched"));

  // Ctrl+Y is the menu's delete, not the text box's redo.
  m.mnuOptChgMode_Click(EditModeEntry::On);
  emit EditMenu()->aboutToShow();
  m.Article.SelLength = 6;
  window.render();
  CtrlKey(Qt::Key_Y);
  EXPECT_EQ(m.Article.Text(), u"\r\nbody a\r\n");
  EXPECT_EQ(window.article().widget()->toPlainText(), QString("\nbody a\n"));
}

TEST_F(EditSkinTest, DesktopKeysReachTheirEntriesOnce) {
  platform.fileDialogResults.push_back(std::nullopt);
  CtrlKey(Qt::Key_O);
  EXPECT_EQ(platform.fileDialogRequests.size(), 1u);
  // Save is not offered for a document without edits, whatever the menu last showed.
  m.mnuFileArray[FileEntry::Save].Enabled = true;
  window.render();
  CtrlKey(Qt::Key_S);
  EXPECT_EQ(platform.fileDialogRequests.size(), 1u);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(m.Article.Text(), u"From a\r\nbody a\r\n");
}

}  // namespace
}  // namespace bextu
