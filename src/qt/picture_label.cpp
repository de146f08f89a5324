#include "qt/picture_label.h"

#include <QMouseEvent>
#include <QPainter>

namespace bextu {

PictureLabel::PictureLabel(Painter painter, QWidget* parent)
    : QWidget(parent), painter_(std::move(painter)) {}

const QPixmap& PictureLabel::picture() const {
  if (picture_.size() != size()) picture_ = painter_(size());
  return picture_;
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
  if (rect().contains(event->position().toPoint())) emit clicked();
}

void PictureLabel::mouseDoubleClickEvent(QMouseEvent*) {
  emit doubleClicked();
}

}  // namespace bextu
