#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "article_window_fixture.h"
#include "state/menu_entries.h"

namespace bextu {
namespace {

class ExitSkinTest : public ArticleWindowFixture {};

// The close box and the Exit command ask to save a changed document; when the save fails the
// window stays open with the document, and the next answer No ends the program.
TEST_F(ExitSkinTest, AFailedSaveKeepsTheWindowOpen) {
  s.iniPath = FromQString(dir.path() + "/bexTU.ini");
  s.docDir = FromQString(dir.path() + "/missing/");
  s.docName = u"a.log";
  m.Visible = true;
  window.show();
  window.render();
  for (const bool closeBox : {true, false}) {
    SCOPED_TRACE(closeBox);
    s.docState = DocState::Changed;
    platform.messages.clear();
    if (closeBox) {
      window.close();
    } else {
      skin.dispatch([this] { m.mnuFileArray_Click(FileEntry::Exit); });
    }
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[1].text, s.docDir + u"a.logの保存に失敗しました。");
    EXPECT_EQ(platform.endCount, 0);
    EXPECT_FALSE(skin.ending());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(s.docState, DocState::Changed);
  }
  platform.answers.push_back(Answer::No);
  window.close();
  EXPECT_EQ(platform.endCount, 1);
  EXPECT_TRUE(skin.ending());
  EXPECT_FALSE(window.isVisible());
}

// The end of the session asks the application to quit, which closes its windows: the main window
// asks as its close box does, and a failed save refuses the end.
TEST_F(ExitSkinTest, TheSessionsEndAsksAndAFailedSaveRefusesIt) {
  s.iniPath = FromQString(dir.path() + "/bexTU.ini");
  s.docDir = FromQString(dir.path() + "/missing/");
  s.docName = u"a.log";
  s.docState = DocState::Changed;
  m.Visible = true;
  window.show();
  window.render();
  QTimer::singleShot(0, qApp, [] {
    QCoreApplication::quit();
    // Leaves the loop whatever the answer, after the request to quit has been handled.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  });
  QCoreApplication::exec();
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[0].text, s.docDir + u"a.logを保存しますか？");
  EXPECT_EQ(platform.endCount, 0);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(s.docState, DocState::Changed);
}

}  // namespace
}  // namespace bextu
