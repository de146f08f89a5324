// An image control: a widget that draws its picture anew at its own size.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

namespace bextu {

class PictureLabel : public QWidget {
  Q_OBJECT

 public:
  using Painter = std::function<QPixmap(QSize)>;
  PictureLabel(Painter painter, QWidget* parent);

  // The picture at the widget's present size.
  const QPixmap& picture() const;

 signals:
  // The mouse events of an image control, for the windows that wire them.
  void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
  void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
  void clicked();
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  Painter painter_;
  mutable QPixmap picture_;
};

}  // namespace bextu
