#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "qt/qt_platform.h"
#include "qt/qt_text.h"
#include "qt/skin.h"
#include "qt_test_support.h"

namespace bextu {
namespace {

class CommonDialogsTest : public testing::Test {
 protected:
  QTemporaryDir dir;
  Skin skin;
  QtPlatform platform{skin};
};

TEST_F(CommonDialogsTest, SaveDialogStartsAtThePresetAndReturnsTheChosenPath) {
  test::WriteFile((dir.path() + "/0601.log").toStdString(), "x");
  FileDialogRequest request;
  request.save = true;
  request.title = u"名前を付けて保存";
  request.initDir = FromQString(dir.path());
  request.fileName = u"0601.log";
  request.filters = {{u"ログファイル", u"*.log"}, {u"すべてのファイル", u"*.*"}};
  QString title;
  QStringList filters;
  QString preset;
  test::OnNextModalDialog([&](QDialog& d) {
    auto& files = static_cast<QFileDialog&>(d);
    title = files.windowTitle();
    filters = files.nameFilters();
    preset = files.selectedFiles().value(0);
    static_cast<QDialog&>(files).accept();
  });
  // An existing file is taken without the dialog asking to overwrite it.
  EXPECT_EQ(platform.ShowFileDialog(request), FromQString(dir.path() + "/0601.log"));
  EXPECT_EQ(title, QString::fromUtf8("名前を付けて保存"));
  EXPECT_EQ(filters, QStringList({QString::fromUtf8("ログファイル (*.log)"),
                                  QString::fromUtf8("すべてのファイル (*)")}));
  EXPECT_EQ(preset, dir.path() + "/0601.log");
}

TEST_F(CommonDialogsTest, CancelledDialogsGiveNothing) {
  FileDialogRequest request;
  request.initDir = FromQString(dir.path());
  request.filters = {{u"ログファイル", u"*.log"}};
  test::OnNextModalDialog([](QDialog& d) { d.reject(); });
  EXPECT_EQ(platform.ShowFileDialog(request), std::nullopt);
  test::OnNextModalDialog([](QDialog& d) { d.reject(); });
  EXPECT_EQ(platform.ShowFontDialog(Font{u"Terminal", 13.5f}), std::nullopt);
}

TEST_F(CommonDialogsTest, FontDialogReturnsTheChosenFaceAndSize) {
  test::OnNextModalDialog([](QDialog& d) {
    static_cast<QFontDialog&>(d).setCurrentFont(QFont("IPAGothic", 12));
    d.accept();
  });
  const std::optional<Font> chosen = platform.ShowFontDialog(Font{u"Terminal", 13.5f});
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->name, u"IPAGothic");
  EXPECT_EQ(chosen->size, 12.0f);
}

TEST_F(CommonDialogsTest, HelpShowsTheHtmlFileUntilClosed) {
  const QString file = dir.path() + "/bexTU.Hlp";
  test::WriteFile(file.toStdString(),
                  "<html><head><meta charset=\"utf-8\"></head><body><h1>目次</h1></body></html>");
  platform.ShowHelp(FromQString(file));
  QTextBrowser* help = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* b = qobject_cast<QTextBrowser*>(w); b && b->isVisible()) help = b;
  }
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->toPlainText().contains(QString::fromUtf8("目次")));
  platform.CloseHelp();
  EXPECT_TRUE(test::WaitFor([&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<QTextBrowser*>(w) && w->isVisible()) return false;
    }
    return true;
  }));
}

}  // namespace
}  // namespace bextu
