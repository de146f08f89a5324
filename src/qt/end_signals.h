// SIGTERM, SIGHUP and SIGINT as events of the event loop. The handler itself only writes the
// signal's number into a pipe (all a signal handler may safely do); a socket notifier reads it
// in the event loop and hands it on.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace bextu {

class EndSignals : public QObject {
 public:
  // Catches the three signals from now on; `received` runs in the event loop for each one.
  explicit EndSignals(std::function<void(int)> received);
  // Puts the signals' default actions back.
  ~EndSignals() override;

  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  void readPipe();

  std::function<void(int)> received_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

// Ends the process by `signal` with the signal's default action, so that its parent (a shell, a
// session) sees how it ended.
[[noreturn]] void DieBySignal(int signal);

}  // namespace bextu
