/*
 * Funnels change notices and a steady poll into fire(), which passes the one stored callback to
 * the skin's dispatch. Notices first pass through the single-shot soon_ timer, while the poll
 * comes straight. start() stops the previous watch first, so one callback is current at a time.
 */
#include "qt/file_watch.h"

#include <QFile>
#include <QFileInfo>

#include "platform/text.h"
#include "qt/skin.h"

namespace bextu {

FileWatch::FileWatch(Skin& skin) : skin_(skin) {
  poll_.setInterval(kPollMs);
  soon_.setSingleShot(true);
  soon_.setInterval(kNoticeDelayMs);
  connect(&poll_, &QTimer::timeout, this, [this] { fire(); });
  connect(&soon_, &QTimer::timeout, this, [this] { fire(); });
}

void FileWatch::start(std::u16string_view path, std::function<void()> wake) {
  stop();
  wake_ = std::move(wake);
  if (notices_) {
    const QString file = QFile::decodeName(QByteArray(ToFsPath(path).c_str()));
    watcher_ = new QFileSystemWatcher(this);
    watcher_->addPath(file);
    // A file deleted or replaced by a rename drops out of the watcher, but its folder still
    // reports the change.
    watcher_->addPath(QFileInfo(file).absolutePath());
    auto notice = [this] {
      // A running timer is not restarted, so steady writes cannot keep putting the wake off.
      if (!soon_.isActive()) soon_.start();
    };
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, notice);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, notice);
  }
  poll_.start();
}

void FileWatch::stop() {
  poll_.stop();
  soon_.stop();
  delete watcher_;
  watcher_ = nullptr;
  wake_ = nullptr;
}

void FileWatch::fire() {
  if (!wake_) return;
  if (skin_.running()) {
    soon_.start();
    return;
  }
  // Copied: the wake may end the watch.
  const std::function<void()> wake = wake_;
  skin_.dispatch(wake);
}

}  // namespace bextu
