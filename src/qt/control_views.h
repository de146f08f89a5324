// Copying the plain controls into their widgets, and the one text box view used by the windows.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <optional>
#include <string>

#include "platform/controls.h"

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

// A multi-line text box. The widget shows the model's text with one "\n" per line; the user's
// edits go back through TextBox::UserEdit and the caret and selection are copied back as they
// move.
class TextBoxView {
 public:
  TextBoxView(TextBox& model, Skin& skin, QWidget* parent);

  QPlainTextEdit* widget() const { return widget_; }
  // Copies text (only when it changed), selection, font, locked, enabled, visible and place.
  void render();

 private:
  // The user changed the text: it goes to the model, which raises the box's Change handler.
  void userEdited();
  // The caret or selection moved: the model's SelStart and SelLength follow it.
  void selectionMoved();

  TextBox& model_;
  Skin& skin_;
  QPlainTextEdit* widget_;
  std::u16string shownText_;
  std::u16string shownDisplay_;
  std::optional<Font> shownFont_;
  bool leftEdgePending_ = false;  // a new text waits to be shown from its left edge
};

}  // namespace bextu
