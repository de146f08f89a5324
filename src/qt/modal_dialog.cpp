#include "qt/modal_dialog.h"

#include <QKeyEvent>

#include "qt/qt_text.h"
#include "qt/twips.h"

namespace bextu {

ModalDialog::ModalDialog(Form& form, Skin& skin) : QDialog(nullptr), form_(form), skin_(skin) {
  // No parent: the main window is disabled while the pager yields, and a child window would be
  // disabled with it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  skin_.add(this);
}

ModalDialog::~ModalDialog() {
  skin_.remove(this);
}

void ModalDialog::renderForm() {
  const QString caption = ToQString(form_.Caption);
  if (windowTitle() != caption) setWindowTitle(caption);
  const QSize inner(ToPixels(form_.ScaleWidth), ToPixels(form_.ScaleHeight));
  if (size() != inner) setFixedSize(inner);
  setEnabled(form_.Enabled);
}

void ModalDialog::reject() {
  if (skin_.ending()) {
    QDialog::reject();
    return;
  }
  skin_.dispatch([this] { form_.Form_QueryUnload(); });
}

void ModalDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    escapePressed();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace bextu
