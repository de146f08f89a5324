/*
 * Drops one Qt warning, known by its opening words, before the earlier handler sees it.
 */
#include "qt/qt_notices.h"

#include <QString>
#include <QtGlobal>

namespace bextu {
namespace {

QtMessageHandler qtHandler = nullptr;

void PassOnCausedNotices(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
  if (type == QtWarningMsg &&
      message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
    return;
  }
  if (qtHandler != nullptr) qtHandler(type, context, message);
}

}  // namespace

void QuietenUncausedQtNotices() {
  // Call this once: a second call would store the filter as its own next handler and recurse
  // endlessly.
  qtHandler = qInstallMessageHandler(PassOnCausedNotices);
}

}  // namespace bextu
