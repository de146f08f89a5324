// The kit's views of text: the multi-line box, the single-line box and the editable combo box.
// The user's edits go back through TextBox::UserEdit, which raises the box's Change handler. A
// composition of the input method is no edit until it is committed; Skin::dispatch() commits an
// open one before a handler runs.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <optional>
#include <string>
#include <vector>

#include "qt/control_views.h"

namespace bextu {

// A multi-line text box. The widget shows the model's text with one "\n" per line; the caret and
// selection are copied back as they move. A locked box takes no text from an input method.
class TextBoxView : public ViewOf<TextBox, QPlainTextEdit> {
 public:
  TextBoxView(TextBox& model, Skin& skin, QWidget* parent);
  // Copies text (only when it changed), selection, font, locked, enabled, visible and place.
  void render() override;

 private:
  // The user changed the text: it goes to the model, which raises the box's Change handler. A
  // text written into a locked box, or into one under a dialog, by an assistive tool's editable
  // text (which passes both) is put back instead.
  void userEdited();
  // Shows the text the model holds again, in place of an edit the box does not take.
  void refuseEdit();
  // The caret or selection moved: the model's SelStart and SelLength follow it.
  void selectionMoved();

  Skin& skin_;
  std::u16string shownText_;
  std::u16string shownDisplay_;
  std::optional<Font> shownFont_;
  bool leftEdgePending_ = false;  // a new text waits to be shown from its left edge
};

// A single-line text box: text, alignment, selection, font and locked.
class LineEditView : public ViewOf<TextBox, QLineEdit> {
 public:
  LineEditView(TextBox& model, Skin& skin, QWidget* parent);
  // Makes the box one for a number: keys type into it as they are, no input method composes.
  void setNumberBox();
  void render() override;

 private:
  Skin& skin_;
  bool numberBox_ = false;
  std::optional<Font> shownFont_;
};

// An editable combo box: typing edits the text (Change); choosing an entry of the list sets the
// text and ListIndex and runs `click`. Leaving the box with a text that names an entry is no
// choice.
class ComboBoxView : public ViewOf<ComboBox, QComboBox> {
 public:
  ComboBoxView(ComboBox& model, Skin& skin, QWidget* parent, std::function<void()> click);
  void render() override;

 private:
  Skin& skin_;
  std::function<void()> click_;
  std::vector<std::u16string> shownList_;
  std::optional<Font> shownFont_;
  bool editEnding_ = false;  // Qt is handling the end of an edit in the box
};

}  // namespace bextu
