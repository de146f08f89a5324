/*
 * Plays the user in modal Qt windows from inside the event loop: a chain of short timers looks for
 * the active modal widget and hands it to a callback. A helper is called before the code that
 * opens the window, because opening blocks until the window closes and the timers fire in its
 * loop.
 */
#include "qt_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <fstream>
#include <type_traits>

namespace bextu::test {
namespace {

// Polls for a modal widget of type W and runs `action` on it once.
template <class W>
void OnNextModal(std::function<void(W&)> action, int triesLeft = 300) {
  // With 300 tries left, up to 301 looks follow, 10 ms apart; then the action is dropped without a
  // failure.
  QTimer::singleShot(10, [action = std::move(action), triesLeft]() mutable {
    // QMessageBox derives from QDialog, so a wait for a plain dialog passes over message boxes and
    // polls on.
    if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        w && w->isVisible() && (std::is_same_v<W, QMessageBox> || !qobject_cast<QMessageBox*>(w))) {
      action(*w);
    } else if (triesLeft > 0) {
      OnNextModal<W>(std::move(action), triesLeft - 1);
    }
  });
}

}  // namespace

void OnNextMessageBox(std::function<void(QMessageBox&)> action) {
  OnNextModal<QMessageBox>(std::move(action));
}

void PressInNextMessageBox(QMessageBox::StandardButton button, SeenBox* seen) {
  OnNextModal<QMessageBox>([button, seen](QMessageBox& box) {
    // Recorded before the click, which closes the box.
    if (seen) *seen = {box.windowTitle(), box.text(), box.icon(), box.standardButtons()};
    box.button(button)->click();
  });
}

void OnNextModalDialog(std::function<void(QDialog&)> action) {
  OnNextModal<QDialog>(std::move(action));
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // Asked once more, so a condition met by the last round of events still counts.
  return done();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace bextu::test
