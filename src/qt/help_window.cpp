#include "qt/help_window.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QUrl>
#include <algorithm>

namespace bextu {

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
  // Links are followed inside the window only; nothing is handed to the desktop's URL handlers.
  setOpenExternalLinks(false);
  setAccessibleName(QString::fromUtf8("ヘルプの本文"));
}

HelpWindow::HelpWindow() : browser_(new HelpBrowser(this)) {
  // A dialog's kind of window, the one the window manager keeps with the window it belongs to
  // (SetOwnerWindow), which a plain one does not; it can still fill the screen.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8("bexTU ヘルプ"));
  setCentralWidget(browser_);
  setFocusProxy(browser_);
  resize(640, 480);
}

void HelpWindow::placeOver(const QWidget* owner) {
  const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  const QRect free = screen->availableGeometry();
  // What the window's decorations add around the contents; resize() counts without them, move()
  // with them.
  const QSize frame = frameGeometry().size() - geometry().size();
  const QSize inner = size().boundedTo(free.size() - frame);
  resize(inner);
  QRect outer(owner ? owner->frameGeometry().topLeft() : free.topLeft(), inner + frame);
  // Right and bottom are pulled in first and left and top last, so the top left corner wins. On a
  // screen 1920 wide, a frame 640 wide starting at 1500 would end at 2139; moved to end at 1919,
  // it starts at 1280.
  outer.moveRight(std::min(outer.right(), free.right()));
  outer.moveBottom(std::min(outer.bottom(), free.bottom()));
  outer.moveLeft(std::max(outer.left(), free.left()));
  outer.moveTop(std::max(outer.top(), free.top()));
  move(outer.topLeft());
}

void HelpBrowser::showFile(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    // The path first, then the message, as the program's messages read.
    setPlainText(path + u'\n' + QString::fromUtf8("ヘルプファイルが見つかりません。"));
    return;
  }
  folder_ = QFileInfo(path).canonicalPath();
  setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
}

bool HelpBrowser::inHelpFolder(const QUrl& url) const {
  if (folder_.isEmpty()) return false;
  const QUrl resolved = source().isValid() ? source().resolved(url) : url;
  if (!resolved.isLocalFile()) return false;
  const QString file = QFileInfo(resolved.toLocalFile()).canonicalFilePath();
  return !file.isEmpty() && file.startsWith(folder_ + u'/');
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
  if (inHelpFolder(name)) return QTextBrowser::loadResource(type, name);
  // An empty answer would make the document read the file itself, and a picture it cannot make
  // of the answer it loads from the path: a refused resource is a blank one.
  if (type == QTextDocument::ImageResource) {
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return blank;
  }
  return QByteArray();
}

void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  const bool sameDocument = name.isRelative() && name.path().isEmpty();
  if (sameDocument || inHelpFolder(name)) QTextBrowser::doSetSource(name, type);
}

void HelpBrowser::keyPressEvent(QKeyEvent* event) {
  const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
  const bool ctrlW = event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier;
  if (escape || ctrlW) {
    window()->close();
    return;
  }
  QTextBrowser::keyPressEvent(event);
}

}  // namespace bextu
