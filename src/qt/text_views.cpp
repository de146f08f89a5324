#include "qt/text_views.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/display_text.h"
#include "qt/fonts.h"
#include "qt/qt_text.h"
#include "qt/skin.h"

namespace bextu {
namespace {

// True when a modal window other than the widget's own is open: the widget's window is under it.
bool UnderModalWindow(const QWidget* widget) {
  const QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr && modal != widget->window();
}

// A text widget that holds the input method to its box's rules. A box that takes no text from
// the input method (a locked box, a number box) gets none: the method is off there, and what it
// sends anyway is refused. In the other boxes the open composition is known, so that the skin can
// commit it into the box before a handler runs: a handler that puts a new text into the box would
// otherwise see the box without it, and the composition would land in the new text.
template <class Base>
class ComposingWidget : public Base {
 public:
  ComposingWidget(Skin& skin, std::function<bool()> takesInput, QWidget* parent)
      : Base(parent), skin_(skin), takesInput_(std::move(takesInput)) {
    skin_.addComposer(this, [this] { commitComposition(); });
  }
  ~ComposingWidget() override { skin_.removeComposer(this); }

  using Base::inputMethodQuery;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
    if (query == Qt::ImEnabled && !takesInput_()) return false;
    return Base::inputMethodQuery(query);
  }

  // Turns the input method on or off for the widget as its box takes input or not.
  void renderInputMethod() {
    const bool takes = takesInput_();
    if (this->testAttribute(Qt::WA_InputMethodEnabled) == takes) return;
    this->setAttribute(Qt::WA_InputMethodEnabled, takes);
    if (this->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
  }

 protected:
  void inputMethodEvent(QInputMethodEvent* event) override {
    if (!takesInput_()) {
      event->ignore();
      return;
    }
    preedit_ = event->preeditString();
    // The box's own Change runs inside: its dispatch() must not commit what is being composed.
    typing_ = true;
    Base::inputMethodEvent(event);
    typing_ = false;
  }

 private:
  // The open composition becomes typed text in the box, once. An input method asked to commit
  // or to reset may send it itself (fcitx commits it on a reset); one that drops it instead
  // leaves it to be committed here.
  void commitComposition() {
    if (preedit_.isEmpty() || typing_) return;
    if (this->hasFocus()) {
      QGuiApplication::inputMethod()->commit();
      if (!preedit_.isEmpty()) QGuiApplication::inputMethod()->reset();
    }
    if (preedit_.isEmpty()) return;
    QInputMethodEvent commit;
    commit.setCommitString(preedit_);
    QCoreApplication::sendEvent(this, &commit);
    preedit_.clear();
  }

  Skin& skin_;
  std::function<bool()> takesInput_;
  QString preedit_;
  bool typing_ = false;
};

using ComposingTextEdit = ComposingWidget<QPlainTextEdit>;
using ComposingLineEdit = ComposingWidget<QLineEdit>;

// The widget's text with one "\n" per line. Raw text keeps characters that toPlainText() would
// change (a no-break space becomes a blank there).
std::u16string DisplayTextOf(const QPlainTextEdit* widget) {
  QString raw = widget->document()->toRawText();
  raw.replace(QChar::ParagraphSeparator, u'\n');
  raw.replace(QChar::LineSeparator, u'\n');
  return FromQString(raw);
}

struct Selection {
  int32_t start;
  int32_t length;
};

// The widget's selection in offsets of the program's text.
Selection ModelSelection(const QPlainTextEdit* widget, std::u16string_view display) {
  const QTextCursor cursor = widget->textCursor();
  const int32_t start = FromDisplayOffset(display, cursor.selectionStart());
  const int32_t end = FromDisplayOffset(display, cursor.selectionEnd());
  return {start, end - start};
}

// A line edit's selection, or its caret with length 0.
Selection LineSelection(const QLineEdit* widget) {
  if (!widget->hasSelectedText()) return {widget->cursorPosition(), 0};
  return {widget->selectionStart(), static_cast<int32_t>(widget->selectedText().size())};
}

// Text, selection and locked of a single-line box or a combo box's text part.
void RenderLine(QLineEdit* widget, const TextBox& box) {
  const QSignalBlocker blocker(widget);
  const QString text = ToQString(box.Text());
  if (widget->text() != text) widget->setText(text);
  const Selection shown = LineSelection(widget);
  if (shown.start != box.SelStart || shown.length != box.SelLength) {
    widget->setSelection(box.SelStart, box.SelLength);
  }
  if (widget->isReadOnly() != box.Locked) widget->setReadOnly(box.Locked);
}

// Wires a line edit to its model: typing goes through UserEdit inside dispatch(); the caret and
// selection are copied directly.
template <class Box>
void ConnectLine(QLineEdit* widget, Box& box, Skin& skin) {
  // No handler runs on a caret move: copied without dispatch(), so no render runs mid-drag.
  const auto copySelection = [widget, &box] {
    const Selection sel = LineSelection(widget);
    box.SelStart = sel.start;
    box.SelLength = sel.length;
  };
  QObject::connect(widget, &QLineEdit::textEdited, widget,
                   [widget, &box, &skin, copySelection](const QString& t) {
                     std::u16string text = FromQString(t);
                     // Only a change of the committed text is an edit; a composition is none.
                     if (text == box.Text()) {
                       copySelection();
                       return;
                     }
                     const int32_t caret = widget->cursorPosition();
                     skin.dispatch([&] { box.UserEdit(std::move(text), caret, 0); });
                   });
  QObject::connect(widget, &QLineEdit::selectionChanged, widget, copySelection);
  QObject::connect(widget, &QLineEdit::cursorPositionChanged, widget, copySelection);
}

}  // namespace

TextBoxView::TextBoxView(TextBox& model, Skin& skin, QWidget* parent)
    : ViewOf(model, new ComposingTextEdit(
                        skin, [this] { return !model_.Locked; }, parent)),
      skin_(skin) {
  widget_->setLineWrapMode(QPlainTextEdit::NoWrap);
  widget_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  widget_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QObject::connect(widget_, &QPlainTextEdit::textChanged, widget_, [this] { userEdited(); });
  QObject::connect(widget_, &QPlainTextEdit::cursorPositionChanged, widget_,
                   [this] { selectionMoved(); });
  QObject::connect(widget_, &QPlainTextEdit::selectionChanged, widget_,
                   [this] { selectionMoved(); });
}

void TextBoxView::render() {
  const QSignalBlocker blocker(widget_);
  if (model_.Text() != shownText_) {
    shownText_ = model_.Text();
    shownDisplay_ = ToDisplayText(shownText_);
    widget_->setPlainText(ToQString(shownDisplay_));
    leftEdgePending_ = true;
  }
  const int last = static_cast<int>(shownDisplay_.size());
  const int start = std::min(ToDisplayOffset(shownText_, model_.SelStart), last);
  const int end =
      std::clamp(ToDisplayOffset(shownText_, model_.SelStart + model_.SelLength), start, last);
  QTextCursor cursor = widget_->textCursor();
  if (cursor.selectionStart() != start || cursor.selectionEnd() != end) {
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    widget_->setTextCursor(cursor);
  }
  RenderFont(widget_, model_.font, shownFont_);
  if (widget_->isReadOnly() != model_.Locked) {
    widget_->setReadOnly(model_.Locked);
    // A locked box still lets the keyboard move the caret and select; only typing is refused.
    if (model_.Locked) {
      widget_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
  }
  static_cast<ComposingTextEdit*>(widget_)->renderInputMethod();
  RenderControl(widget_, model_);
  // A new text starts at the left edge, scrolled sideways only as far as the caret needs. That is
  // measured once the box is shown: a hidden box still has the size it was last shown with.
  if (leftEdgePending_ && widget_->isVisible()) {
    leftEdgePending_ = false;
    widget_->horizontalScrollBar()->setValue(0);
    widget_->ensureCursorVisible();
  }
}

void TextBoxView::userEdited() {
  const std::u16string display = DisplayTextOf(widget_);
  // Only a change of the committed text is an edit; a composition changing is none.
  if (display == shownDisplay_) {
    selectionMoved();
    return;
  }
  if (model_.Locked || UnderModalWindow(widget_)) {
    refuseEdit();
    return;
  }
  const Selection sel = ModelSelection(widget_, display);
  shownDisplay_ = display;
  shownText_ = FromDisplayText(display);
  std::u16string text = shownText_;
  skin_.dispatch([&] { model_.UserEdit(std::move(text), sel.start, sel.length); });
}

void TextBoxView::refuseEdit() {
  {
    const QSignalBlocker blocker(widget_);
    widget_->setPlainText(ToQString(shownDisplay_));
  }
  leftEdgePending_ = true;
  render();
}

void TextBoxView::selectionMoved() {
  const std::u16string display = DisplayTextOf(widget_);
  if (display != shownDisplay_) return;  // an edit in progress; userEdited() copies it all
  // No handler runs on a caret move: copied without dispatch(), so no render runs mid-drag.
  const Selection sel = ModelSelection(widget_, display);
  model_.SelStart = sel.start;
  model_.SelLength = sel.length;
}

LineEditView::LineEditView(TextBox& model, Skin& skin, QWidget* parent)
    : ViewOf(model, new ComposingLineEdit(
                        skin, [this] { return !model_.Locked && !numberBox_; }, parent)),
      skin_(skin) {
  ConnectLine(widget_, model_, skin_);
}

void LineEditView::setNumberBox() {
  numberBox_ = true;
  widget_->setInputMethodHints(Qt::ImhDigitsOnly);
  static_cast<ComposingLineEdit*>(widget_)->renderInputMethod();
}

void LineEditView::render() {
  RenderLine(widget_, model_);
  static_cast<ComposingLineEdit*>(widget_)->renderInputMethod();
  const QSignalBlocker blocker(widget_);
  const Qt::Alignment alignment = model_.Alignment == 1   ? Qt::AlignRight
                                  : model_.Alignment == 2 ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
  // QLineEdit repaints on every setAlignment(), also when the alignment stays.
  if (widget_->alignment() != alignment) widget_->setAlignment(alignment);
  RenderFont(widget_, model_.font, shownFont_);
  RenderControl(widget_, model_);
  // A box given the height of one line of text still shows that line whole, frame included.
  const int least = widget_->minimumSizeHint().height();
  if (widget_->height() < least) widget_->resize(widget_->width(), least);
}

ComboBoxView::ComboBoxView(ComboBox& model, Skin& skin, QWidget* parent,
                           std::function<void()> click)
    : ViewOf(model, new QComboBox(parent)), skin_(skin), click_(std::move(click)) {
  widget_->setEditable(true);
  auto* line = new ComposingLineEdit(
      skin, [this] { return !model_.Locked; }, widget_);
  // Qt takes the end of an edit (the focus leaving the box) whose text names an item as a choice
  // of that item. Only a choice from the list is a Click: the end of an edit is marked around
  // Qt's own handling of it, which runs after the slot connected before it and before the one
  // connected after it.
  QObject::connect(line, &QLineEdit::editingFinished, widget_, [this] { editEnding_ = true; });
  widget_->setLineEdit(line);
  QObject::connect(line, &QLineEdit::editingFinished, widget_, [this] { editEnding_ = false; });
  // The list is the model's: Enter adds nothing to it and typing completes nothing.
  widget_->setInsertPolicy(QComboBox::NoInsert);
  widget_->setCompleter(nullptr);
  ConnectLine(widget_->lineEdit(), model_, skin_);
  QObject::connect(widget_, &QComboBox::activated, widget_, [this](int index) {
    if (editEnding_) return;
    skin_.dispatch([this, index] {
      model_.UserChoose(index);
      if (click_) click_();
    });
  });
}

void ComboBoxView::render() {
  {
    const QSignalBlocker blocker(widget_);
    const QSignalBlocker edit(widget_->lineEdit());
    if (shownList_ != model_.List) {
      shownList_ = model_.List;
      widget_->clear();
      for (const std::u16string& item : shownList_) widget_->addItem(ToQString(item));
    }
    if (widget_->currentIndex() != model_.ListIndex) widget_->setCurrentIndex(model_.ListIndex);
  }
  RenderLine(widget_->lineEdit(), model_);
  static_cast<ComposingLineEdit*>(widget_->lineEdit())->renderInputMethod();
  RenderFont(widget_, model_.font, shownFont_);
  RenderControl(widget_, model_);
}

}  // namespace bextu
