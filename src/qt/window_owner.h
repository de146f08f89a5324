// The window that a dialog or message box belongs to, for the window manager.
#pragma once

class QDialog;
class QWidget;

namespace bextu {

// The window a dialog opened now belongs to: the active one, else the modal one on top, else
// the main window; null when none is shown.
QWidget* OwnerWindow();
// Makes the top-level `window` a transient window of `owner`'s: the window manager keeps it
// above its owner and decorates it as a dialog of it. Unlike a parent widget, the owner does not
// disable it when it is disabled itself. A null owner leaves the window as it is.
void SetOwnerWindow(QWidget& window, const QWidget* owner);
// Runs `dialog`, which has no parent widget, modally as a window of the one it is opened from
// (OwnerWindow), which is active again after it; the dialog's result.
int ExecOwned(QDialog& dialog);

}  // namespace bextu
