// The main window's skin over a fake platform, with a program and page-file folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "qt/article_window.h"
#include "qt/qt_text.h"
#include "qt/skin.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "support/fake_platform.h"

namespace bextu {

class ArticleWindowFixture : public testing::Test {
 protected:
  ArticleWindowFixture() {
    platform.programFolder = FromQString(dir.path());
    s.tempDir = FromQString(dir.path() + "/");
  }
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  QTemporaryDir dir;
  FakePlatform platform;
  AppState s{platform};
  Skin skin;
  ArticleWindow window{s, skin};
  FrmArticle& m = s.frmArticle;
};

}  // namespace bextu
