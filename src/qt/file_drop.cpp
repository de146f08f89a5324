/*
 * Filters the drag events of the main window and its text boxes, and takes those that carry at
 * least one local file. Such a drag is accepted on entering and moving, and its drop goes to the
 * model through the skin. The window is the filter's parent, so the filter lives as long as the
 * window does.
 */
#include "qt/file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>
#include <string>
#include <vector>

#include "qt/article_window.h"
#include "qt/qt_text.h"
#include "state/frm_article.h"

namespace bextu {
namespace {

// The local files a drag carries, in its order; empty for any other drag.
std::vector<std::u16string> LocalFiles(const QMimeData* data) {
  std::vector<std::u16string> paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    // Other addresses are skipped, not refused: a drag of one local file and one web link yields
    // one path.
    if (url.isLocalFile()) paths.push_back(FromLocalUrl(url));
  }
  return paths;
}

}  // namespace

FileDrop::FileDrop(ArticleWindow& window) : QObject(&window), window_(window) {
  window.setAcceptDrops(true);
  window.installEventFilter(this);
  for (TextBoxView* box : {&window.article(), &window.title()}) {
    // A scroll area gets its drags at the viewport, so a filter on the box itself would miss them.
    box->widget()->viewport()->installEventFilter(this);
  }
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (LocalFiles(drag->mimeData()).empty()) break;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      std::vector<std::u16string> paths = LocalFiles(drop->mimeData());
      if (paths.empty()) break;
      drop->acceptProposedAction();
      // The paths are captured by reference, which relies on dispatch running the call before it
      // returns.
      window_.skin().dispatch([&] { window_.model().Form_DropFiles(paths); });
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace bextu
