// An image control: a widget that draws its picture anew at its own size. Assistive tools see it
// as a graphic, or as a button with a press action once it has one.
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
  // Makes the image a button for assistive tools, whose press action runs `press`.
  void setPressAction(std::function<void()> press);
  // Whether the image has a press action.
  bool pressable() const { return static_cast<bool>(press_); }
  // Runs the press action, if any.
  void press() const;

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
  std::function<void()> press_;
  mutable QPixmap picture_;
};

}  // namespace bextu
