// The base of the skin's modal dialogs: the close box goes to the form's QueryUnload, and the
// dialog stays until its form hides itself (QtPlatform::ShowModal ends the showing then).
#pragma once

#include <QDialog>

#include "platform/controls.h"
#include "qt/skin.h"

namespace bextu {

class ModalDialog : public QDialog, public SkinWindow {
 public:
  ModalDialog(Form& form, Skin& skin);
  ~ModalDialog() override;

 protected:
  // The Escape key; a dialog with a Cancel button presses it here.
  virtual void escapePressed() {}
  // Caption and enabled state of the form; the dialog's size is the form's inner size.
  void renderForm();

  void reject() override;
  void keyPressEvent(QKeyEvent* event) override;

  Form& form_;
  Skin& skin_;
};

}  // namespace bextu
