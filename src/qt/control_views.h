// The dialog kit's views: one per control kind, each mirroring a plain control of
// platform/controls.h into its widget. A view's constructor builds the widget and connects its
// signals; every user event copies the change into the model and runs the form's handler through
// Skin::dispatch(). render() copies the model into the widget with its signals blocked.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "platform/controls.h"
#include "qt/picture_label.h"

namespace bextu {

class Skin;

// A label as the program's labels are: plain text at the top left.
QLabel* NewLabel(QWidget* parent);
// Place, size, visible and enabled of a control.
void RenderControl(QWidget* widget, const Control& control);
// A label: its control properties and its caption; an AutoSize label takes the size of its text.
void RenderLabel(QLabel* widget, const Label& label);
// A timer runs while its Interval is above 0 and it is enabled.
void RenderTimer(QTimer* widget, const Timer& timer);

// What the dialogs see of every view. The event slots are raised by ModalDialog for the view's
// widget; KeyDown runs before the widget sees the key, and a handler that sets the code to 0
// takes the key (the widget does not get it and Enter presses no button).
class ControlView {
 public:
  using KeyHandler = std::function<void(int16_t& keyCode, int16_t shift)>;

  virtual ~ControlView() = default;
  // The widget that shows the control.
  virtual QWidget* widget() const = 0;
  // The model control the view mirrors.
  virtual const Control& control() const = 0;
  // Copies the model into the widget.
  virtual void render() = 0;

  KeyHandler KeyDown;
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;
};

// The model and widget pair that every view holds.
template <class Model, class Widget>
class ViewOf : public ControlView {
 public:
  ViewOf(Model& model, Widget* widget) : model_(model), widget_(widget) {}
  Widget* widget() const override { return widget_; }
  const Control& control() const override { return model_; }
  Model& model() const { return model_; }

 protected:
  Model& model_;
  Widget* widget_;
};

// A command button; a click runs `click`.
class ButtonView : public ViewOf<CommandButton, QPushButton> {
 public:
  ButtonView(CommandButton& model, Skin& skin, QWidget* parent, std::function<void()> click);
  void render() override;
  // Presses the button as a click would, when it is visible and enabled.
  void press();

 private:
  Skin& skin_;
  std::function<void()> click_;
};

// A label; it raises no events.
class LabelView : public ViewOf<Label, QLabel> {
 public:
  LabelView(Label& model, Skin& skin, QWidget* parent);
  void render() override;
  // Makes the label the caption of `box`: assistive tools name the box after the label.
  void labels(ControlView& box);
  // Makes the label the caption of a shown value (a count): assistive tools read them together,
  // the value by its own text.
  void captions(ControlView& value);

 private:
  QWidget* box_ = nullptr;
};

// An image drawn by `painter` at the control's size; the widget's signals carry its mouse events.
class ImageView : public ViewOf<Image, PictureLabel> {
 public:
  ImageView(Image& model, Skin& skin, QWidget* parent, PictureLabel::Painter painter);
  void render() override;
};

// A frame with its caption. It lies under the controls placed beside it; controls placed in its
// widget are a group (option buttons) and take their place relative to the frame.
class FrameView : public ViewOf<Frame, QGroupBox> {
 public:
  FrameView(Frame& model, Skin& skin, QWidget* parent);
  void render() override;
};

}  // namespace bextu
