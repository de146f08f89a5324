// Helpers of the skin's tests: playing the user's part in modal Qt windows and waiting for events.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <string>

namespace bextu::test {

// What a message box showed, and the button that was pressed in it.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

// Runs `action` on the next message box once it is open.
void OnNextMessageBox(std::function<void(QMessageBox&)> action);
// Presses `button` in the next message box that opens and records it in `seen`.
void PressInNextMessageBox(QMessageBox::StandardButton button, SeenBox* seen = nullptr);
// Runs `action` on the next modal dialog (not a message box) once it is open.
void OnNextModalDialog(std::function<void(QDialog&)> action);
// Processes events until `done` holds or `ms` milliseconds have passed; returns `done()`.
bool WaitFor(const std::function<bool()>& done, int ms = 3000);
// Writes bytes to a file.
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace bextu::test
