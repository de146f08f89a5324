/*
 * Copies plain model controls into Qt widgets and passes button clicks back to the form. The free
 * functions do the shared work on place, size, visibility, text and timers, and the views call
 * them from render() with their own model and widget. Most setters run only when the value
 * differs, so rendering often costs little. Only the button reacts to the user here, by a click or
 * by press(), and both run the same handler through Skin::dispatch().
 */
#include "qt/control_views.h"

#include <QSignalBlocker>

#include "qt/qt_text.h"
#include "qt/skin.h"
#include "qt/twips.h"

namespace bextu {

QLabel* NewLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

namespace {

// Place and size `rect`, visible and enabled; a widget whose geometry stays is not touched, so
// that a render that changes nothing repaints nothing.
void RenderControlAt(QWidget* widget, const Control& control, const QRect& rect) {
  if (widget->geometry() != rect) widget->setGeometry(rect);
  // isHidden() tells whether this widget itself is hidden, whereas isVisible() is also false while
  // its window is not shown. With the latter, controls of an unshown window would be set again at
  // every render.
  if (widget->isHidden() == control.Visible) widget->setVisible(control.Visible);
  widget->setEnabled(control.Enabled);
}

}  // namespace

void RenderControl(QWidget* widget, const Control& control) {
  RenderControlAt(widget, control, PixelRect(control));
}

void RenderLabel(QLabel* widget, const Label& label) {
  const QSignalBlocker blocker(widget);
  const QString text = ToQString(label.Caption);
  if (widget->text() != text) widget->setText(text);
  QRect rect = PixelRect(label);
  // Must follow setText(), since the size hint depends on the text. The position still comes from
  // the model, and the measured size is not written back to it.
  if (label.AutoSize) rect.setSize(widget->sizeHint());
  RenderControlAt(widget, label, rect);
}

void RenderTimer(QTimer* widget, const Timer& timer) {
  const bool run = timer.Interval > 0 && timer.Enabled;
  // start() on a running timer begins its wait anew, so it is called only for a stopped timer or a
  // new interval. Otherwise a 1000 ms timer rendered every 500 ms would never fire.
  if (run && (!widget->isActive() || widget->interval() != timer.Interval)) {
    widget->start(timer.Interval);
  } else if (!run && widget->isActive()) {
    widget->stop();
  }
}

ButtonView::ButtonView(CommandButton& model, Skin& skin, QWidget* parent,
                       std::function<void()> click)
    : ViewOf(model, new QPushButton(parent)), skin_(skin), click_(std::move(click)) {
  // Enter is ModalDialog's: Qt's own choice of a default button stays out of it.
  widget_->setAutoDefault(false);
  QObject::connect(widget_, &QPushButton::clicked, widget_, [this] { skin_.dispatch(click_); });
}

void ButtonView::render() {
  const QSignalBlocker blocker(widget_);
  const QString caption = ToQString(model_.Caption);
  if (widget_->text() != caption) widget_->setText(caption);
  widget_->setDefault(model_.Default);
  RenderControl(widget_, model_);
}

// Tests the model, not the widget, so a button that the model has just disabled does not act even
// before the next render. The widget is bypassed and sends no clicked signal, so the handler runs
// once.
void ButtonView::press() {
  if (model_.Visible && model_.Enabled) skin_.dispatch(click_);
}

LabelView::LabelView(Label& model, Skin&, QWidget* parent) : ViewOf(model, NewLabel(parent)) {}

void LabelView::render() {
  RenderLabel(widget_, model_);
  // Compared at each render because the caption may change while the form is up; the box's name
  // then follows it.
  if (box_ && box_->accessibleName() != widget_->text()) box_->setAccessibleName(widget_->text());
}

// Keeping box_ is what sets this apart from captions(): render() then overwrites the box's
// accessible name with the label's text, while a value given to captions() keeps its own. The
// box's widget must live as long as this label is rendered.
void LabelView::labels(ControlView& box) {
  box_ = box.widget();
  widget_->setBuddy(box_);
}

void LabelView::captions(ControlView& value) {
  widget_->setBuddy(value.widget());
}

ImageView::ImageView(Image& model, Skin&, QWidget* parent, PictureLabel::Painter painter)
    : ViewOf(model, new PictureLabel(std::move(painter), parent)) {}

void ImageView::render() {
  RenderControl(widget_, model_);
}

FrameView::FrameView(Frame& model, Skin&, QWidget* parent) : ViewOf(model, new QGroupBox(parent)) {
  // Puts the frame beneath the siblings that exist by now, so controls made before it are not
  // covered either.
  widget_->lower();
}

void FrameView::render() {
  const QString caption = ToQString(model_.Caption);
  if (widget_->title() != caption) widget_->setTitle(caption);
  RenderControl(widget_, model_);
}

}  // namespace bextu
