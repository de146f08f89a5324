/*
 * Finds the window a dialog should belong to, ties their native windows together before the dialog
 * runs, and reactivates the owner afterwards.
 */
#include "qt/window_owner.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace bextu {

QWidget* OwnerWindow() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMainWindow*>(top) && top->isVisible()) return top;
  }
  return nullptr;
}

void SetOwnerWindow(QWidget& window, const QWidget* owner) {
  if (owner == nullptr) return;
  const QWidget* ownerWindow = owner->window();
  if (ownerWindow == &window || ownerWindow->windowHandle() == nullptr) return;
  // A dialog not yet shown may have no windowHandle() for the next line until winId() creates it.
  window.winId();  // the native window, which holds the owner
  window.windowHandle()->setTransientParent(ownerWindow->windowHandle());
}

int ExecOwned(QDialog& dialog) {
  // Becomes null if the owner is deleted while exec() runs its event loop, hence the test before
  // activateWindow().
  const QPointer<QWidget> owner = OwnerWindow();
  SetOwnerWindow(dialog, owner);
  const int result = dialog.exec();
  if (owner) owner->activateWindow();
  return result;
}

}  // namespace bextu
