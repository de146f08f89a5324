/*
 * Drives the main window's menu bar through its QActions and checks what comes of it in the model,
 * the application state, the window title and the calls the fake platform has recorded. No menu is
 * popped up: a test emits aboutToShow by hand where it needs the entries' enabled and checked
 * states brought up to date, and then triggers an entry to run its handler. Menus and entries are
 * found by position, so moving an entry changes what a test reaches.
 */
#include "qt/article_menus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/startup.h"
#include "article_window_fixture.h"
#include "qt/article_window.h"
#include "qt/qt_text.h"
#include "qt/skin.h"
#include "state/app_state.h"
#include "support/fake_platform.h"

namespace bextu {
namespace {

// The main window over a platform platform, with the menu bar the window builds.
class ArticleMenusTest : public ArticleWindowFixture {
 protected:
  // The body runs before SetUp, so the default settings are already in the state when the fixture
  // and the tests begin to use it.
  ArticleMenusTest() { SetDefaultSettings(s); }

  // The top-level menu at `index` (0 File .. 5 Help).
  QMenu* Top(int index) const { return window.menuBar()->actions().at(index)->menu(); }
  // The entries of a menu that are not separators.
  static QList<QAction*> Entries(const QMenu* menu) {
    // Positions in this list leave out separators, while EnabledIndexes and plain actions() count
    // them. With a separator at position 1, the entry at position 2 is number 1 here, so the two
    // numberings must not be mixed.
    QList<QAction*> entries;
    for (QAction* a : menu->actions()) {
      if (!a->isSeparator()) entries.push_back(a);
    }
    return entries;
  }
  static QList<int> EnabledIndexes(const QMenu* menu) {
    QList<int> on;
    const QList<QAction*> all = menu->actions();
    for (int i = 0; i < all.size(); ++i) {
      // A separator is an action too and is enabled by default, so without the first test it would
      // be listed as an entry that can be chosen.
      if (!all[i]->isSeparator() && all[i]->isEnabled()) on.push_back(i);
    }
    return on;
  }
};

TEST_F(ArticleMenusTest, MenuBarShowsTheModelsCaptionsSeparatorsAndShortcuts) {
  const QList<QAction*> tops = window.menuBar()->actions();
  ASSERT_EQ(tops.size(), 6);
  // In the order of the menu bar, since the loop compares each caption with the menu at the same
  // index.
  const MenuItem* models[] = {&m.mnuFile, &m.mnuEdit, &m.mnuFind,
                              &m.mnuDisp, &m.mnuOpt,  &m.mnuHelp};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(tops[i]->text(), ToQString(models[i]->Caption)) << i;

  const QList<QAction*> file = Top(0)->actions();
  ASSERT_EQ(file.size(), 9);
  for (int i = 0; i < 9; ++i) {
    // In the model a caption of "-" stands for a separator, which has no text to compare.
    if (m.mnuFileArray[i].Caption == u"-") {
      EXPECT_TRUE(file[i]->isSeparator()) << i;
    } else {
      EXPECT_EQ(file[i]->text(), ToQString(m.mnuFileArray[i].Caption)) << i;
    }
  }
  const QList<QAction*> edit = Top(1)->actions();
  ASSERT_EQ(edit.size(), 11);
  EXPECT_EQ(edit[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
  EXPECT_EQ(edit[5]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
  EXPECT_TRUE(edit[7]->shortcut().isEmpty());

  // Submenus: the display change and the net and edit-mode choices.
  const QList<QAction*> opt = Top(4)->actions();
  ASSERT_EQ(opt.size(), 5);
  ASSERT_NE(opt[0]->menu(), nullptr);
  EXPECT_EQ(opt[0]->text(), QString::fromUtf8("ﾈｯﾄ選択(&M)"));
  EXPECT_EQ(opt[0]->menu()->actions().size(), 5);
  ASSERT_NE(opt[2]->menu(), nullptr);
  EXPECT_EQ(opt[2]->menu()->actions().at(1)->text(), QString::fromUtf8("無効(&F)"));
  ASSERT_NE(Top(3)->actions().at(0)->menu(), nullptr);
  EXPECT_EQ(Top(3)->actions().at(0)->menu()->actions().size(), 2);
}

TEST_F(ArticleMenusTest, DroppingDownRunsTheAvailabilityAndKeepsItUntilTheNextDropDown) {
  emit Top(0)->aboutToShow();
  EXPECT_EQ(EnabledIndexes(Top(0)), (QList<int>{0, 8}));
  emit Top(2)->aboutToShow();
  EXPECT_TRUE(EnabledIndexes(Top(2)).isEmpty());

  // This state makes more File entries available, but drawing everything again leaves the list at
  // 0 and 8. Only the next aboutToShow takes it in and adds 1, 2, 3, 4 and 6.
  s.docState = DocState::Changed;
  s.pageCount = 3;
  s.clipCount = 1;
  skin.renderAll();
  EXPECT_EQ(EnabledIndexes(Top(0)), (QList<int>{0, 8}));
  emit Top(0)->aboutToShow();
  EXPECT_EQ(EnabledIndexes(Top(0)), (QList<int>{0, 1, 2, 3, 4, 6, 8}));
}

TEST_F(ArticleMenusTest, NetListIsRebuiltAndChoosingANetRunsTheModel) {
  // The ampersand must be doubled in the menu text, or Qt would take it as the mark of a shortcut
  // letter; the window title shows it single. Index 1 is the second net, hence the label "&2.".
  s.nets.netName[1] = u"A&B";
  emit Top(4)->aboutToShow();
  const QList<QAction*> nets = Top(4)->actions().at(0)->menu()->actions();
  EXPECT_EQ(nets[0]->text(), QString::fromUtf8("&1. UNIX-MAIL"));
  EXPECT_TRUE(nets[0]->isChecked());
  EXPECT_EQ(nets[1]->text(), QString::fromUtf8("&2. A&&B"));
  EXPECT_TRUE(nets[1]->isEnabled());
  EXPECT_FALSE(nets[1]->isChecked());
  EXPECT_EQ(nets[2]->text(), QString::fromUtf8("&3. (non)"));
  EXPECT_FALSE(nets[2]->isEnabled());

  // The same action pointers are read after the trigger, so choosing a net has to move the check
  // mark on these actions and not replace them.
  nets[1]->trigger();
  EXPECT_EQ(s.currentNet, 1);
  EXPECT_FALSE(nets[0]->isChecked());
  EXPECT_TRUE(nets[1]->isChecked());
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("bexTU:A&B"));
}

TEST_F(ArticleMenusTest, InformationEntryShowsTheInformationBox) {
  Entries(Top(5)).at(1)->trigger();
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].title, u"bexTU:Information");
}

TEST_F(ArticleMenusTest, DisplayEditSwitchAndHelpEntriesReachTheirHandlers) {
  emit Top(3)->aboutToShow();
  const QList<QAction*> views = Top(3)->actions().at(0)->menu()->actions();
  EXPECT_TRUE(views[0]->isChecked());
  EXPECT_FALSE(views[1]->isChecked());
  EXPECT_FALSE(views[0]->isEnabled());

  // Edit mode is 0 when off and -1 when on. Choosing the first entry also unlocks the article, and
  // the check mark is read after a new drop-down.
  s.editEnabled = 0;
  Top(4)->actions().at(2)->menu()->actions().at(0)->trigger();
  EXPECT_EQ(s.editEnabled, -1);
  EXPECT_FALSE(m.Article.Locked);
  emit Top(4)->aboutToShow();
  EXPECT_TRUE(Top(4)->actions().at(2)->menu()->actions().at(0)->isChecked());

  s.helpFile = u"/opt/bexTU/bexTU.Hlp";
  Entries(Top(5)).at(0)->trigger();
  EXPECT_EQ(platform.helpShown, std::vector<std::u16string>{u"/opt/bexTU/bexTU.Hlp"});
}

TEST_F(ArticleMenusTest, TheFollowEntryComesAfterTheViewSubmenuAndRunsItsHandler) {
  const QList<QAction*> disp = Top(3)->actions();
  ASSERT_EQ(disp.size(), 2);
  EXPECT_EQ(disp[1]->text(), QString::fromUtf8("ﾌｧｲﾙの末尾を追従(&F)"));
  emit Top(3)->aboutToShow();
  EXPECT_FALSE(disp[1]->isEnabled());  // no document
  EXPECT_FALSE(disp[1]->isChecked());
  // The document state alone decides here; the entry is read again only after another aboutToShow.
  s.docState = DocState::Loaded;
  emit Top(3)->aboutToShow();
  EXPECT_TRUE(disp[1]->isEnabled());
  // Without a file as read the handler refuses quietly: the entry reached it and nothing changed.
  disp[1]->trigger();
  EXPECT_EQ(s.follower, nullptr);
}

TEST_F(ArticleMenusTest, FileEntriesRunTheFileCommands) {
  // A wrong caption beforehand makes the title check prove that the open command sets it anew.
  m.Caption = u"stale";
  Entries(Top(0)).at(0)->trigger();
  ASSERT_EQ(platform.fileDialogRequests.size(), 1u);
  EXPECT_EQ(platform.fileDialogRequests[0].title, u"bexTU:ファイルオープン");
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("bexTU:UNIX-MAIL"));

  s.docState = DocState::Changed;
  s.docName = u"a.log";
  // The answer has to be queued first, because the save question is asked while the trigger runs.
  // With No, the program goes on to end.
  platform.answers.push_back(Answer::No);
  Entries(Top(0)).at(6)->trigger();
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, u"a.logを保存しますか？");
  EXPECT_EQ(platform.endCount, 1);
  EXPECT_TRUE(skin.ending());
}

}  // namespace
}  // namespace bextu
