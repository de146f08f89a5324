#include "qt/text_views.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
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

  // A key that the box's view takes before the widget; true when taken.
  std::function<bool(const QKeyEvent&)> keyHook;
  // Called when a mouse button is let go.
  std::function<void()> mouseReleased;
  // Called when the widget has handled a key or an input method's event.
  std::function<void()> inputDone;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (keyHook && keyHook(*event)) {
      event->accept();
      return;
    }
    Base::keyPressEvent(event);
    if (inputDone) inputDone();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    Base::mouseReleaseEvent(event);
    if (mouseReleased) mouseReleased();
  }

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
    if (inputDone) inputDone();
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

// A widget's raw text with one "\n" per line.
std::u16string DisplayTextOfRaw(QString raw) {
  raw.replace(QChar::ParagraphSeparator, u'\n');
  raw.replace(QChar::LineSeparator, u'\n');
  return FromQString(raw);
}

// The widget's text with one "\n" per line. Raw text keeps characters that toPlainText() would
// change (a no-break space becomes a blank there).
std::u16string DisplayTextOf(const QPlainTextEdit* widget) {
  return DisplayTextOfRaw(widget->document()->toRawText());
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
  QObject::connect(widget_->document(), &QTextDocument::contentsChange, widget_,
                   [this](int from, int removed, int added) {
                     ++changeCount_;
                     changeFrom_ = from;
                     changeRemoved_ = removed;
                     changeAdded_ = added;
                   });
  auto* composing = static_cast<ComposingTextEdit*>(widget_);
  composing->keyHook = [this](const QKeyEvent& key) { return windowedKey(key); };
  // An edit's windows are made again before the next key, which may come before the event loop
  // runs the rewindow it waits for.
  composing->inputDone = [this] {
    if (rewindowPending_ && linesStale_) rewindow();
  };
  composing->mouseReleased = [this] {
    if (windowed_ && windows_.StartFor(caret_) != windows_.Start()) scheduleRewindow();
  };
}

void TextBoxView::render() {
  const QSignalBlocker blocker(widget_);
  // A changed revision is a new text, unless a whole text shown is the same again; a windowed
  // one is never read to compare.
  bool newText = false;
  if (model_.Revision() != shownRevision_) {
    newText = windowed_ || model_.Text() != shownText_;
    shownRevision_ = model_.Revision();
  }
  if (newText) showText();
  if (!windowed_) {
    showSelection();
  } else if (!rewindowPending_) {
    showWindowedSelection(newText);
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

void TextBoxView::showText() {
  const std::u16string& text = model_.Text();
  windows_.Build(text, 0);
  windowed_ = windows_.Windowed();
  shownRevision_ = model_.Revision();
  rewindowPending_ = false;
  linesStale_ = false;
  pendingSplice_.reset();
  leftEdgePending_ = true;
  if (windowed_) {
    // The model's text is not copied: its revision tells when it changes.
    std::u16string().swap(shownText_);
    std::u16string().swap(shownDisplay_);
    anchor_ = caret_ = -1;  // taken from the model
    return;
  }
  shownWindows_.clear();
  shownText_ = text;
  shownDisplay_ = ToDisplayText(shownText_);
  widget_->setPlainText(ToQString(shownDisplay_));
  changeCount_ = 0;
}

void TextBoxView::showSelection() {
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
}

void TextBoxView::showWindowedSelection(bool newText) {
  const int32_t size = static_cast<int32_t>(model_.Text().size());
  const int32_t start = std::clamp(model_.SelStart, 0, size);
  const int32_t end = std::clamp(model_.SelStart + model_.SelLength, start, size);
  // The kept selection stays as it is, its direction with it, while the model's is the same.
  if (std::min(anchor_, caret_) != start || std::max(anchor_, caret_) != end) {
    anchor_ = start;
    caret_ = end;
  }
  const int32_t place = windows_.StartFor(caret_);
  const bool moved = place != windows_.Start();
  if (moved) windows_.Place(place);
  if (newText || moved) showWindows(newText);
  showWindowedCursor();
  if (moved && !newText) widget_->ensureCursorVisible();
}

void TextBoxView::showWindows(bool newText) {
  QScrollBar* vertical = widget_->verticalScrollBar();
  const int top = vertical->value();
  widget_->setPlainText(windows_.ShownText(model_.Text()));
  shownWindows_ = widget_->document()->toRawText();
  changeCount_ = 0;
  if (!newText) vertical->setValue(top);
}

void TextBoxView::showWindowedCursor() {
  const int anchor = windows_.ToShown(anchor_);
  const int caret = windows_.ToShown(caret_);
  QTextCursor cursor = widget_->textCursor();
  if (cursor.anchor() != anchor || cursor.position() != caret) {
    cursor.setPosition(anchor);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    widget_->setTextCursor(cursor);
  }
}

void TextBoxView::userEdited() {
  if (windowed_) {
    windowedEdit();
    return;
  }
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
  shownRevision_ = model_.Revision() + 1;
  skin_.dispatch([&] { model_.UserEdit(std::move(text), sel.start, sel.length); });
}

void TextBoxView::windowedEdit() {
  if (rewindowPending_ && linesStale_) return;  // an earlier edit waits to be taken in
  const QString now = widget_->document()->toRawText();
  const QString& before = shownWindows_;
  // Only a change of the committed text is an edit; a composition changing is none.
  if (now == before) {
    selectionMoved();
    return;
  }
  if (model_.Locked || UnderModalWindow(widget_)) {
    refuseEdit();
    return;
  }
  const qsizetype oldSize = before.size();
  const qsizetype newSize = now.size();
  // Where the change lies in the widget's text: as the document said, when it said it once and
  // that fits both texts; else all of it. Either is narrowed below to what differs.
  qsizetype from = 0;
  qsizetype removedEnd = oldSize;
  qsizetype addedEnd = newSize;
  const bool told =
      changeCount_ == 1 && changeFrom_ >= 0 && changeFrom_ + changeRemoved_ <= oldSize &&
      changeFrom_ + changeAdded_ <= newSize && oldSize - changeRemoved_ == newSize - changeAdded_ &&
      QStringView(now).left(changeFrom_) == QStringView(before).left(changeFrom_) &&
      QStringView(now).mid(changeFrom_ + changeAdded_) ==
          QStringView(before).mid(changeFrom_ + changeRemoved_);
  if (told) {
    from = changeFrom_;
    removedEnd = from + changeRemoved_;
    addedEnd = from + changeAdded_;
  }
  changeCount_ = 0;
  // The change without the units at its ends that it kept, which may be wider than what
  // changed (an input method's commit gives its whole block, line end and all); where units
  // alike could be either, the caret's side, so that an insertion lands where it was typed.
  const int caretShown = widget_->textCursor().position();
  const auto narrow = [&] {
    while (from < removedEnd && from < addedEnd && from < caretShown && before[from] == now[from]) {
      ++from;
    }
    while (removedEnd > from && addedEnd > std::max<qsizetype>(from, caretShown) &&
           before[removedEnd - 1] == now[addedEnd - 1]) {
      --removedEnd;
      --addedEnd;
    }
  };
  if (!told) narrow();
  // A change over the whole selection shown that kept what lies before and after it replaced
  // the selection (typing over it; an input method composing over it, whose change the document
  // gives as its whole block): what it put there lies between those parts.
  const int32_t selFrom = std::min(anchor_, caret_);
  const int32_t selTo = std::max(anchor_, caret_);
  const qsizetype selShownFrom = windows_.ToShown(selFrom);
  const qsizetype selShownTo = windows_.ToShown(selTo);
  const qsizetype afterSel = oldSize - selShownTo;
  if (selFrom != selTo && from <= selShownFrom && removedEnd >= selShownTo &&
      newSize >= selShownFrom + afterSel &&
      QStringView(now).left(selShownFrom) == QStringView(before).left(selShownFrom) &&
      QStringView(now).right(afterSel) == QStringView(before).right(afterSel)) {
    from = selShownFrom;
    removedEnd = selShownTo;
    addedEnd = newSize - afterSel;
  } else {
    narrow();
  }
  // The text that the change replaced: the whole kept selection where it took the selection
  // shown, hidden parts and all; else the text the widget showed there, line ends included.
  const int32_t shownFrom = static_cast<int32_t>(from);
  const int32_t shownTo = static_cast<int32_t>(removedEnd);
  int32_t textFrom = windows_.FromShown(shownFrom);
  int32_t textTo = textFrom;
  if (shownTo > shownFrom) {
    textFrom = windows_.RangeStartFromShown(shownFrom);
    textTo = std::max(windows_.RangeEndFromShown(shownTo), textFrom);
  }
  const bool tookSelection = selFrom != selTo && from == selShownFrom && removedEnd == selShownTo;
  if (tookSelection) {
    textFrom = selFrom;
    textTo = selTo;
  } else {
    // A change that would take text the widget did not show (a drop across windows) is not
    // taken: the model keeps its text and the widget shows it again.
    const std::u16string_view taken =
        std::u16string_view(model_.Text())
            .substr(static_cast<size_t>(textFrom), static_cast<size_t>(textTo - textFrom));
    if (ToDisplayText(taken) != DisplayTextOfRaw(before.mid(from, removedEnd - from))) {
      shownWindows_ = now;
      linesStale_ = true;
      scheduleRewindow();
      return;
    }
  }
  const QString inserted = now.mid(from, addedEnd - from);
  const std::u16string insertedText = FromDisplayText(DisplayTextOfRaw(inserted));
  const int32_t caret =
      textFrom +
      static_cast<int32_t>(
          caretShown >= from && caretShown <= addedEnd
              ? FromDisplayText(DisplayTextOfRaw(inserted.left(caretShown - from))).size()
              : insertedText.size());
  const int32_t removed = textTo - textFrom;
  const int32_t added = static_cast<int32_t>(insertedText.size());
  shownWindows_ = now;
  anchor_ = caret_ = caret;
  // The edit goes into the model's text in place, and into the lines once the widget has
  // finished it; the model's next revision is the edit's own.
  linesStale_ = true;
  pendingSplice_ = Splice{textFrom, removed, added};
  shownRevision_ = model_.Revision() + 1;
  scheduleRewindow();
  skin_.dispatch([&] {
    model_.UserReplace(static_cast<size_t>(textFrom), static_cast<size_t>(removed), insertedText,
                       caret, 0);
  });
}

void TextBoxView::refuseEdit() {
  {
    const QSignalBlocker blocker(widget_);
    if (windowed_) {
      showWindows(false);
      showWindowedCursor();
    } else {
      widget_->setPlainText(ToQString(shownDisplay_));
    }
  }
  leftEdgePending_ = true;
  render();
}

void TextBoxView::selectionMoved() {
  if (windowed_) {
    if (rewindowPending_ && linesStale_) return;
    if (widget_->document()->toRawText() != shownWindows_) return;  // an edit in progress
    const QTextCursor cursor = widget_->textCursor();
    caret_ = windows_.FromShown(cursor.position());
    if (cursor.anchor() != windows_.ToShown(anchor_)) anchor_ = windows_.FromShown(cursor.anchor());
    model_.SelStart = std::min(anchor_, caret_);
    model_.SelLength = std::abs(anchor_ - caret_);
    if (windows_.StartFor(caret_) != windows_.Start()) scheduleRewindow();
    return;
  }
  const std::u16string display = DisplayTextOf(widget_);
  if (display != shownDisplay_) return;  // an edit in progress; userEdited() copies it all
  // No handler runs on a caret move: copied without dispatch(), so no render runs mid-drag.
  const Selection sel = ModelSelection(widget_, display);
  model_.SelStart = sel.start;
  model_.SelLength = sel.length;
}

void TextBoxView::scheduleRewindow() {
  if (rewindowPending_) return;
  rewindowPending_ = true;
  QTimer::singleShot(0, widget_, [this] { rewindow(); });
}

void TextBoxView::rewindow() {
  if (!rewindowPending_) return;
  rewindowPending_ = false;
  if (!windowed_) return;
  // A drag keeps its windows until the button is let go.
  if (!linesStale_ && QGuiApplication::mouseButtons() != Qt::NoButton) return;
  const QSignalBlocker blocker(widget_);
  if (linesStale_) {
    linesStale_ = false;
    // The edit alone is cut again while the model holds the text it made; a text changed
    // since (or an edit refused) is cut whole.
    if (pendingSplice_ && model_.Revision() == shownRevision_) {
      windows_.Splice(model_.Text(), pendingSplice_->from, pendingSplice_->removed,
                      pendingSplice_->added);
    } else {
      windows_.Build(model_.Text(), windows_.Start());
    }
    pendingSplice_.reset();
    if (!windows_.Windowed()) {
      // No line is long any more: the text is shown whole again.
      const int top = widget_->verticalScrollBar()->value();
      const int side = widget_->horizontalScrollBar()->value();
      windowed_ = false;
      showText();
      leftEdgePending_ = false;
      showSelection();
      widget_->verticalScrollBar()->setValue(top);
      widget_->horizontalScrollBar()->setValue(side);
      widget_->ensureCursorVisible();
      return;
    }
  }
  const int32_t place = windows_.StartFor(caret_);
  if (place != windows_.Start()) windows_.Place(place);
  const int side = widget_->horizontalScrollBar()->value();
  // The widget's text is set again only where it is not what the windows show (a window moved,
  // or an edit in a long line's fixed-width window): else it keeps its layout and its undo.
  if (changeCount_ != 0 || !windows_.Shows(model_.Text(), shownWindows_)) showWindows(false);
  showWindowedCursor();
  widget_->horizontalScrollBar()->setValue(side);
  widget_->ensureCursorVisible();
}

bool TextBoxView::windowedKey(const QKeyEvent& key) {
  if (!windowed_) return false;
  const bool selectAll = key.matches(QKeySequence::SelectAll);
  const bool home = key.key() == Qt::Key_Home;
  const bool end = key.key() == Qt::Key_End;
  if (!selectAll && !home && !end) return false;
  if (key.modifiers() & ~(Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier)) {
    return false;
  }
  if (rewindowPending_) rewindow();
  if (!windowed_) return false;
  const int32_t size = static_cast<int32_t>(model_.Text().size());
  const bool control = key.modifiers() & Qt::ControlModifier;
  if (selectAll) {
    anchor_ = 0;
    caret_ = size;
  } else {
    caret_ = home ? (control ? 0 : windows_.LineStart(caret_))
                  : (control ? size : windows_.LineEnd(caret_));
    if (!(key.modifiers() & Qt::ShiftModifier)) anchor_ = caret_;
  }
  model_.SelStart = std::min(anchor_, caret_);
  model_.SelLength = std::abs(anchor_ - caret_);
  const QSignalBlocker blocker(widget_);
  const int32_t place = windows_.StartFor(caret_);
  if (place != windows_.Start()) {
    windows_.Place(place);
    showWindows(false);
  }
  showWindowedCursor();
  widget_->ensureCursorVisible();
  return true;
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
