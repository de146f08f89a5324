#include "qt/modal_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "qt/fonts.h"
#include "qt/key_codes.h"
#include "qt/qt_text.h"
#include "qt/twips.h"

namespace bextu {
namespace {

bool IsPlain(const QKeyEvent& key) {
  return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

ModalDialog::ModalDialog(Form& form, Skin& skin) : QDialog(nullptr), form_(form), skin_(skin) {
  // No parent widget: the main window is disabled while the pager yields, and a child window
  // would be disabled with it. QtPlatform::ShowModal makes it a transient of its opener instead.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                        [this](QWidget* from, QWidget* to) { focusMoved(from, to); });
  skin_.add(this);
}

ModalDialog::~ModalDialog() {
  skin_.remove(this);
  // The widgets go before the views that their signals reach.
  disconnect(focusWatch_);
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void ModalDialog::render() {
  const QSignalBlocker blocker(this);
  const QString caption = ToQString(form_.Caption);
  if (windowTitle() != caption) setWindowTitle(caption);
  RenderFont(this, form_.font, shownFont_);
  const QSize inner(ToPixels(form_.ScaleWidth), ToPixels(form_.ScaleHeight));
  if (size() != inner) setFixedSize(inner);
  setEnabled(form_.Enabled);
  for (const auto& view : views_) view->render();
  if (form_.ActiveControl != shownFocus_) {
    shownFocus_ = form_.ActiveControl;
    for (const auto& view : views_) {
      if (&view->control() == shownFocus_) view->widget()->setFocus();
    }
  }
}

void ModalDialog::adopt(std::unique_ptr<ControlView> view) {
  // Only the widgets that take the focus get keys first; the rest see keys passed up to them.
  QList<QWidget*> parts = view->widget()->findChildren<QWidget*>();
  parts.prepend(view->widget());
  for (QWidget* part : parts) {
    if (part->focusPolicy() != Qt::NoFocus) part->installEventFilter(this);
  }
  views_.push_back(std::move(view));
}

ControlView* ModalDialog::viewOf(const QObject* object) const {
  // The innermost view: a control placed in a frame is found, not the frame around it.
  for (const QObject* o = object; o && o != this; o = o->parent()) {
    for (const auto& view : views_) {
      if (view->widget() == o) return view.get();
    }
  }
  return nullptr;
}

bool ModalDialog::handleKey(const QKeyEvent& key, ControlView* view) {
  int16_t code = KeyCode(key.key());
  if (view && view->KeyDown && code != 0) {
    const int16_t shift = ShiftCode(key.modifiers());
    skin_.dispatch([&] { view->KeyDown(code, shift); });
    if (code == 0 || skin_.ending()) return true;
  }
  // A chord that carries a character is no button's access key: no box types it.
  if (IsChordWithText(key)) return true;
  if (!IsPlain(key)) return false;
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
    // The focused button takes Enter, as on the desktop; elsewhere the Default button does.
    auto* focused = dynamic_cast<ButtonView*>(viewOf(QApplication::focusWidget()));
    if (focused) {
      focused->press();
      return true;
    }
    for (const auto& v : views_) {
      auto* button = dynamic_cast<ButtonView*>(v.get());
      if (button && button->model().Default) {
        button->press();
        return true;
      }
    }
    return false;
  }
  if (key.key() == Qt::Key_Escape) {
    for (const auto& v : views_) {
      auto* button = dynamic_cast<ButtonView*>(v.get());
      if (button && button->model().Cancel) {
        button->press();
        break;
      }
    }
    return true;  // never QDialog's reject(): only a Cancel button answers Escape
  }
  return false;
}

bool ModalDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // The keys of an open drop-down list (a combo box's) are the list's, also when the list
    // passes them on after closing: Escape only closes it.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget && widget->window()->windowType() == Qt::Popup) {
      popupKey_ = event;
    } else {
      popupKey_ = nullptr;
      if (handleKey(static_cast<const QKeyEvent&>(*event), viewOf(watched))) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ModalDialog::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
    const bool fromPopup = event == popupKey_;
    popupKey_ = nullptr;
    if (fromPopup || !handleKey(*event, nullptr)) event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ModalDialog::focusMoved(QWidget* from, QWidget* to) {
  ControlView* left = viewOf(from);
  ControlView* entered = viewOf(to);
  if (left == entered) return;
  if (entered) {
    // A focus move runs no handler of its own: the model learns where the focus is at once.
    form_.ActiveControl = &entered->control();
    shownFocus_ = form_.ActiveControl;
  }
  // The focus may move inside a render: the handlers run from the event loop after it.
  if (left && left->LostFocus) {
    QTimer::singleShot(0, this, [this, left] { skin_.dispatch(left->LostFocus); });
  }
  if (entered && entered->GotFocus) {
    QTimer::singleShot(0, this, [this, entered] { skin_.dispatch(entered->GotFocus); });
  }
}

void ModalDialog::reject() {
  if (skin_.ending()) {
    QDialog::reject();
    return;
  }
  skin_.dispatch([this] { form_.Form_QueryUnload(); });
}

}  // namespace bextu
