#include <gtest/gtest.h>

#include <QApplication>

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

}  // namespace
}  // namespace bextu
