// The base of the skin's modal dialogs. A dialog places its controls with place<View>() in its
// constructor; render() then mirrors the form (caption, font, inner size, enabled), every placed
// control and the form's ActiveControl. Keys in a placed control go first to the view's KeyDown;
// then Enter presses the focused button or else the model's Default button, and Escape presses
// the Cancel button (a form without one ignores Escape). The close box goes to the form's
// QueryUnload, and the dialog stays until its form hides itself (QtPlatform::ShowModal ends the
// showing then).
#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "qt/control_views.h"
#include "qt/skin.h"

namespace bextu {

class ModalDialog : public QDialog, public SkinWindow {
 public:
  ModalDialog(Form& form, Skin& skin);
  ~ModalDialog() override;

  // Renders the form, then every placed control, then the focus when ActiveControl changed.
  void render() override;
  // True for a dialog whose form does its work in Activate and hides itself when it is done (the
  // paging dialog): QtPlatform::ShowModal then shows it only when that work first lets the events
  // be handled, so that work ending sooner builds, paints and shows no window.
  virtual bool showsOnlyWhenWorkYields() const { return false; }

 protected:
  // Builds the view of `model` in `parent` (the dialog, or a frame's widget for the controls in
  // the frame); `events` are the view's own handlers, such as a button's click.
  template <class View, class Model, class... Events>
  View& place(Model& model, QWidget* parent, Events&&... events) {
    auto view = std::make_unique<View>(model, skin_, parent, std::forward<Events>(events)...);
    View& placed = *view;
    adopt(std::move(view));
    return placed;
  }

  void reject() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  Form& form_;
  Skin& skin_;

 private:
  // Keeps a placed view and watches the keys of its widgets.
  void adopt(std::unique_ptr<ControlView> view);
  // The placed view whose widget is or holds `object`, or null.
  ControlView* viewOf(const QObject* object) const;
  // KeyDown, Enter and Escape for a key pressed in `view` (null: in the dialog itself); true
  // when the key is taken.
  bool handleKey(const QKeyEvent& key, ControlView* view);
  // The focus moved between widgets: ActiveControl follows, LostFocus and GotFocus run.
  void focusMoved(QWidget* from, QWidget* to);

  QMetaObject::Connection focusWatch_;
  std::vector<std::unique_ptr<ControlView>> views_;
  const Control* shownFocus_ = nullptr;
  const QEvent* popupKey_ = nullptr;  // the last key pressed in an open drop-down list
  std::optional<Font> shownFont_;
};

}  // namespace bextu
