#include "qt/help_window.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <algorithm>

namespace bextu {

HelpWindow::HelpWindow() {
  setAttribute(Qt::WA_DeleteOnClose);
  setOpenExternalLinks(true);
  setWindowTitle(QString::fromUtf8("bexTU ヘルプ"));
  resize(640, 480);
}

void HelpWindow::placeOver(const QWidget* owner) {
  const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  const QRect free = screen->availableGeometry();
  const QSize frame = frameGeometry().size() - geometry().size();
  const QSize inner = size().boundedTo(free.size() - frame);
  resize(inner);
  QRect outer(owner ? owner->frameGeometry().topLeft() : free.topLeft(), inner + frame);
  outer.moveRight(std::min(outer.right(), free.right()));
  outer.moveBottom(std::min(outer.bottom(), free.bottom()));
  outer.moveLeft(std::max(outer.left(), free.left()));
  outer.moveTop(std::max(outer.top(), free.top()));
  move(outer.topLeft());
}

void HelpWindow::showFile(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    // The path first, then the message, as the program's messages read.
    setPlainText(path + u'\n' + QString::fromUtf8("ヘルプファイルが見つかりません。"));
    return;
  }
  setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
  const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
  const bool ctrlW = event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier;
  if (escape || ctrlW) {
    close();
    return;
  }
  QTextBrowser::keyPressEvent(event);
}

}  // namespace bextu
