// The kit's views of text: the multi-line box, the single-line box and the editable combo box.
// The user's edits go back through TextBox::UserEdit, which raises the box's Change handler. A
// composition of the input method is no edit until it is committed; Skin::dispatch() commits an
// open one before a handler runs.
#pragma once

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <optional>
#include <string>
#include <vector>

#include "qt/control_views.h"
#include "qt/line_windows.h"

namespace bextu {

// A multi-line text box. The widget shows the model's text with one "\n" per line; the caret and
// selection are copied back as they move. A locked box takes no text from an input method.
//
// A text with a line longer than a window (LineWindows) is shown windowed: the widget holds each
// long line's window around the caret's column, so that showing and leaving it costs what a
// short text does, and nothing of the text is copied. The selection is kept in the model's
// offsets, so that it may reach past the windows (Home, End, Ctrl+Home, Ctrl+End, Ctrl+A are
// taken here for that); the windows move with the caret, and an edit goes into the model's text
// where the widget made it.
class TextBoxView : public ViewOf<TextBox, QPlainTextEdit> {
 public:
  TextBoxView(TextBox& model, Skin& skin, QWidget* parent);
  // Copies text (only when it changed), selection, font, locked, enabled, visible and place.
  void render() override;
  // Whether the text is shown through windows of its long lines.
  bool windowed() const { return windowed_; }

 private:
  // Shows the model's new text, whole or windowed.
  void showText();
  // Copies the model's selection into the widget, showing the text whole.
  void showSelection();
  // Copies the model's selection into the windows, moving them to the caret where it needs.
  void showWindowedSelection(bool newText);
  // Puts the windows' text into the widget; a new text is shown from its top.
  void showWindows(bool newText);
  // Sets the widget's selection from the kept one.
  void showWindowedCursor();
  // The user changed the text: it goes to the model, which raises the box's Change handler. A
  // text written into a locked box, or into one under a dialog, by an assistive tool's editable
  // text (which passes both) is put back instead.
  void userEdited();
  // The same for a windowed text: the change the widget made goes into the model's text.
  void windowedEdit();
  // Shows the text the model holds again, in place of an edit the box does not take.
  void refuseEdit();
  // The caret or selection moved: the model's SelStart and SelLength follow it.
  void selectionMoved();
  // Moves the windows to the caret, and takes an edit into the lines, once the widget is done.
  void scheduleRewindow();
  void rewindow();
  // Takes the keys that move to where a window may not reach; true when taken.
  bool windowedKey(const QKeyEvent& key);

  Skin& skin_;
  std::u16string shownText_;
  std::u16string shownDisplay_;
  std::optional<Font> shownFont_;
  uint64_t shownRevision_ = 0;    // the model's text revision shown, or made by the widget's edit
  bool leftEdgePending_ = false;  // a new text waits to be shown from its left edge
  // While windowed: the lines, the widget's raw text and the selection in the model's offsets
  // (the anchor may come after the caret).
  bool windowed_ = false;
  LineWindows windows_;
  QString shownWindows_;
  int32_t anchor_ = 0;
  int32_t caret_ = 0;
  bool rewindowPending_ = false;
  bool linesStale_ = false;  // the widget's text is not the windows' since an edit
  // The widget's edit that the lines wait to take in: the model's units at `from` replaced.
  struct Splice {
    int32_t from;
    int32_t removed;
    int32_t added;
  };
  std::optional<Splice> pendingSplice_;
  // The document's changes since the widget's text was last set or an edit taken.
  int changeCount_ = 0;
  int changeFrom_ = 0;
  int changeRemoved_ = 0;
  int changeAdded_ = 0;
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
