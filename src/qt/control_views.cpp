#include "qt/control_views.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/display_text.h"
#include "qt/fonts.h"
#include "qt/qt_text.h"
#include "qt/skin.h"
#include "qt/twips.h"

namespace bextu {
namespace {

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

}  // namespace

QLabel* NewLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

void RenderControl(QWidget* widget, const Control& control) {
  const QRect rect = PixelRect(control);
  if (widget->geometry() != rect) widget->setGeometry(rect);
  if (widget->isHidden() == control.Visible) widget->setVisible(control.Visible);
  widget->setEnabled(control.Enabled);
}

void RenderLabel(QLabel* widget, const Label& label) {
  const QSignalBlocker blocker(widget);
  const QString text = ToQString(label.Caption);
  if (widget->text() != text) widget->setText(text);
  RenderControl(widget, label);
  if (label.AutoSize) widget->resize(widget->sizeHint());
}

void RenderTimer(QTimer* widget, const Timer& timer) {
  const bool run = timer.Interval > 0 && timer.Enabled;
  if (run && (!widget->isActive() || widget->interval() != timer.Interval)) {
    widget->start(timer.Interval);
  } else if (!run && widget->isActive()) {
    widget->stop();
  }
}

TextBoxView::TextBoxView(TextBox& model, Skin& skin, QWidget* parent)
    : model_(model), skin_(skin), widget_(new QPlainTextEdit(parent)) {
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
  if (!shownFont_ || shownFont_->name != model_.font.name || shownFont_->size != model_.font.size) {
    shownFont_ = model_.font;
    widget_->setFont(ToQFont(model_.font));
  }
  if (widget_->isReadOnly() != model_.Locked) {
    widget_->setReadOnly(model_.Locked);
    // A locked box still lets the keyboard move the caret and select; only typing is refused.
    if (model_.Locked) {
      widget_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
  }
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
  const Selection sel = ModelSelection(widget_, display);
  shownDisplay_ = display;
  shownText_ = FromDisplayText(display);
  std::u16string text = shownText_;
  skin_.dispatch([&] { model_.UserEdit(std::move(text), sel.start, sel.length); });
}

void TextBoxView::selectionMoved() {
  const std::u16string display = DisplayTextOf(widget_);
  if (display != shownDisplay_) return;  // an edit in progress; userEdited() copies it all
  const Selection sel = ModelSelection(widget_, display);
  model_.SelStart = sel.start;
  model_.SelLength = sel.length;
}

}  // namespace bextu
