#include "qt/file_drop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <cstdio>

#include "app/startup.h"
#include "article_window_fixture.h"
#include "paging/document.h"
#include "platform/text.h"
#include "qt_test_support.h"

namespace bextu {
namespace {

class FileDropTest : public ArticleWindowFixture {
 protected:
  FileDropTest() {
    SetDefaultSettings(s);
    CloseDocument(s);
    window.show();
  }

  QString Log(const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // Drags `data` over `target` and drops it there, as a file manager does; true when accepted.
  bool Drop(QWidget* target, const QMimeData& data) {
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
  }
};

// A UTF-8 log shows its text, a character outside CP932 included.
TEST_F(FileDropTest, ADroppedUtf8LogShowsItsText) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(Log("u.log",
                                        "\xEF\xBB\xBF"
                                        "From a\r\n\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\r\n"
                                        "From b\r\n\xE3\x81\x82\r\n"))});
  ASSERT_TRUE(Drop(window.article().widget()->viewport(), data));
  EXPECT_EQ(s.pageCount, 2);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(window.article().widget()->toPlainText(),
            QString::fromUtf8("From a\n\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\n"));
}

// Dropped on the article, the first of several logs is paged as Open would page it; the text of
// the article is not changed by the drop itself.
TEST_F(FileDropTest, DroppingLogsOnTheArticleOpensTheFirst) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(Log("b.log", "From b\r\nbody\r\nFrom c\r\n")),
                QUrl::fromLocalFile(Log("c.log", "From x\r\n"))});
  ASSERT_TRUE(Drop(window.article().widget()->viewport(), data));
  EXPECT_EQ(platform.modalForms.size(), 1u);
  EXPECT_EQ(s.docName, u"b.log");
  EXPECT_EQ(s.pageCount, 2);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(window.windowTitle(), QString("bexTU:UNIX-MAIL [b.log]"));
  EXPECT_EQ(window.article().widget()->toPlainText(), QString("From b\nbody\n"));
}

// A file manager's drag carries a name's bytes percent-encoded: a Shift-JIS name from an old
// archive is paged under its own bytes, and the caption shows it as it reads.
TEST_F(FileDropTest, ALogWhoseNameIsNotUtf8OpensUnderItsOwnBytes) {
  const std::string name = "\x83\x8d\x83\x4f.log";  // ログ.log in Shift-JIS
  const std::string path = QFile::encodeName(dir.path()).toStdString() + "/" + name;
  test::WriteFile(path, "From a\r\nbody\r\n");
  QMimeData data;
  data.setData("text/uri-list",
               "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n");
  ASSERT_TRUE(Drop(window.article().widget()->viewport(), data));
  EXPECT_EQ(s.pageCount, 1);
  EXPECT_EQ(ToFsPath(s.docDir + s.docName).native(), path);
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("bexTU:UNIX-MAIL [ログ.log]"));
  // The fixture's folder cannot remove a name that is not UTF-8.
  EXPECT_EQ(std::remove(path.c_str()), 0);
}

// A drag of plain text is not a file: it is left to the text box.
TEST_F(FileDropTest, ADragOfTextIsNotTakenAsAFile) {
  QMimeData data;
  data.setText("From a");
  Drop(window.article().widget()->viewport(), data);
  EXPECT_TRUE(platform.modalForms.empty());
  EXPECT_EQ(s.docState, DocState::None);
}

}  // namespace
}  // namespace bextu
