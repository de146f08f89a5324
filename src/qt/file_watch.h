// The file watch of QtPlatform: the file system's change notices on a file and its folder, and a
// poll about once a second for a disk that sends none, waking the model from the event loop.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>
#include <string_view>

namespace bextu {

class Skin;

class FileWatch : public QObject {
 public:
  explicit FileWatch(Skin& skin);

  // Watches `path` and its folder; `wake` runs through the skin's dispatch, never while another
  // handler runs (it waits for that one to end).
  void start(std::u16string_view path, std::function<void()> wake);
  // Ends the watch.
  void stop();
  // Whether the file system's notices are asked for (on at first); off, only the poll wakes.
  void setNotices(bool notices) { notices_ = notices; }

  // A notice runs the wake after this, so that a burst of writes costs one check.
  static constexpr int kNoticeDelayMs = 40;
  static constexpr int kPollMs = 1000;

 private:
  // Runs the wake now, or soon when a handler is running.
  void fire();

  Skin& skin_;
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer poll_;
  QTimer soon_;
  std::function<void()> wake_;
  bool notices_ = true;
};

}  // namespace bextu
