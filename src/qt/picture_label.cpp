/*
 * Shows a picture made by a painter function and keeps it until the widget's size changes. Mouse
 * events go out as signals, while the press action is a separate path that assistive tools reach
 * through an accessible interface, whose factory the first PictureLabel registers.
 */
#include "qt/picture_label.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace bextu {
namespace {

// What assistive tools see of an image: a graphic, or a button that can be pressed.
class AccessiblePicture : public QAccessibleWidget {
 public:
  explicit AccessiblePicture(PictureLabel* picture) : QAccessibleWidget(picture) {}

  QAccessible::Role role() const override {
    return picture()->pressable() ? QAccessible::Button : QAccessible::Graphic;
  }
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    // The press action goes first in the list, ahead of those of the base class.
    if (picture()->pressable()) names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& action) override {
    if (action == pressAction() && picture()->pressable()) {
      picture()->press();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  PictureLabel* picture() const { return static_cast<PictureLabel*>(widget()); }
};

QAccessibleInterface* AccessiblePictureFactory(const QString&, QObject* object) {
  auto* picture = qobject_cast<PictureLabel*>(object);
  // Null for other objects lets Qt go on to its other factories.
  return picture ? new AccessiblePicture(picture) : nullptr;
}

}  // namespace

PictureLabel::PictureLabel(Painter painter, QWidget* parent)
    : QWidget(parent), painter_(std::move(painter)) {
  // The static's initializer runs once, so many labels still register a single factory.
  static const bool installed = [] {
    QAccessible::installFactory(AccessiblePictureFactory);
    return true;
  }();
  (void)installed;
}

const QPixmap& PictureLabel::picture() const {
  // A null pixmap measures 0 x 0, so the first call at a real size paints. If the painter returns
  // another size than asked, it runs again on each call.
  if (picture_.size() != size()) picture_ = painter_(size());
  return picture_;
}

void PictureLabel::setPressAction(std::function<void()> press) {
  press_ = std::move(press);
}

void PictureLabel::press() const {
  if (press_) press_();
}

void PictureLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, picture());
}

void PictureLabel::mousePressEvent(QMouseEvent* event) {
  emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void PictureLabel::mouseReleaseEvent(QMouseEvent* event) {
  emit mouseReleased(event->button(), event->modifiers(), event->position().toPoint());
  // A release outside the widget gives no click. In a double click the second press emits
  // doubleClicked instead of mousePressed, yet its release still emits clicked.
  if (rect().contains(event->position().toPoint())) emit clicked();
}

void PictureLabel::mouseDoubleClickEvent(QMouseEvent*) {
  emit doubleClicked();
}

}  // namespace bextu
