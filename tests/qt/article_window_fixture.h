// The main window's skin over a fake platform, with a program and page-file folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/startup.h"
#include "paging/document.h"
#include "paging/page_store.h"
#include "paging/pager.h"
#include "platform/text.h"
#include "qt/article_window.h"
#include "qt/qt_text.h"
#include "qt/skin.h"
#include "qt_test_support.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/menu_entries.h"
#include "support/fake_platform.h"
#include "view/page_view.h"

namespace bextu {

class ArticleWindowFixture : public testing::Test {
 protected:
  ArticleWindowFixture() {
    platform.programFolder = FromQString(dir.path());
    s.tempDir = FromQString(dir.path() + "/");
  }
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // A document of the built-in settings paged from `lines` (each "From " line begins a page),
  // its first page shown as after a read, mirrored into the window.
  void LoadLines(const std::vector<std::u16string>& lines) {
    SetDefaultSettings(s);
    CloseDocument(s);
    int16_t q = 0;
    StartPage(s);
    for (const std::u16string& line : lines) ASSERT_EQ(FeedLine(s, q, line), 0);
    ASSERT_EQ(CommitPage(s, q), 0);
    m.Article.Enabled = true;
    ASSERT_EQ(ShowPage(s, 0), 0);
    UpdatePageInfo(s);
    s.docState = DocState::Loaded;
    window.render();
  }
  // Shows the window with the keyboard focus in the article, as the user meets it.
  void ShowWithArticleFocused() {
    m.Visible = true;
    window.render();
    ASSERT_TRUE(test::WaitFor([&] { return window.isVisible(); }));
    window.activateWindow();
    window.article().widget()->setFocus();
    ASSERT_TRUE(
        test::WaitFor([&] { return QApplication::focusWidget() == window.article().widget(); }));
  }
  // Hides the window and ends the document's page file, as each test's tear-down does.
  void HideAndClose() {
    window.hide();
    ResetPageStore(s);
  }
  // The article's text widget.
  QPlainTextEdit* article() { return window.article().widget(); }
  // Turns editing on through the Options menu's entry.
  void EditingOn() {
    skin.dispatch([&] { m.mnuOptChgMode_Click(EditModeEntry::On); });
  }
  // Puts the caret (and a selection of `length`) into the article.
  void Select(int32_t start, int32_t length) {
    m.Article.SelStart = start;
    m.Article.SelLength = length;
    window.render();
  }
  // The lines of `pages` pages "From k" + "body", k from 1.
  static std::vector<std::u16string> NumberedPages(int pages) {
    std::vector<std::u16string> lines;
    for (int k = 1; k <= pages; ++k) {
      lines.push_back(u"From " + DecimalText(k));
      lines.push_back(u"body");
    }
    return lines;
  }

  QTemporaryDir dir;
  FakePlatform platform;
  AppState s{platform};
  Skin skin;
  ArticleWindow window{s, skin};
  FrmArticle& m = s.frmArticle;
};

}  // namespace bextu
