#include "qt/choice_views.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "qt/qt_text.h"
#include "qt/skin.h"

namespace bextu {
namespace {

// Sets a button's caption when it differs.
void RenderCaption(QAbstractButton* widget, const std::u16string& caption) {
  const QString text = ToQString(caption);
  if (widget->text() != text) widget->setText(text);
}

// A list whose line changes only by the user's choice: the focus coming in by Tab makes no line
// current, as the toolkit would (it makes the first line current, which would choose it).
class ChoiceList : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    const int row = currentRow();
    {
      const QSignalBlocker blocker(this);
      QListWidget::focusInEvent(event);
      if (currentRow() != row) setCurrentRow(row);
    }
    viewport()->update();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QListWidget::focusOutEvent(event);
    viewport()->update();
  }
  // The toolkit draws the focus on the current line; with none, it is drawn on the first line,
  // where the keys begin, as the toolkit draws it.
  void paintEvent(QPaintEvent* event) override {
    QListWidget::paintEvent(event);
    if (!hasFocus() || currentRow() >= 0 || count() == 0) return;
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = visualItemRect(item(0));
    option.backgroundColor = palette().color(QPalette::Base);
    QPainter painter(viewport());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
};

}  // namespace

CheckBoxView::CheckBoxView(CheckBox& model, Skin& skin, QWidget* parent,
                           std::function<void()> click)
    : ViewOf(model, new QCheckBox(parent)), skin_(skin), click_(std::move(click)) {
  QObject::connect(widget_, &QCheckBox::clicked, widget_, [this](bool checked) {
    skin_.dispatch([this, checked] {
      model_.Value = checked ? 1 : 0;
      if (click_) click_();
    });
  });
}

void CheckBoxView::render() {
  const QSignalBlocker blocker(widget_);
  RenderCaption(widget_, model_.Caption);
  if (widget_->isChecked() != (model_.Value != 0)) widget_->setChecked(model_.Value != 0);
  RenderControl(widget_, model_);
}

OptionButtonView::OptionButtonView(OptionButton& model, Skin& skin, QWidget* parent,
                                   std::span<OptionButton> group, std::function<void()> click)
    : ViewOf(model, new QRadioButton(parent)),
      skin_(skin),
      group_(group),
      click_(std::move(click)) {
  // Auto-exclusive buttons keep the radio role for assistive tools and move with the arrow keys
  // within their frame (an arrow key clicks the next button); the model still keeps the rule.
  QObject::connect(widget_, &QRadioButton::clicked, widget_, [this] {
    skin_.dispatch([this] {
      SelectOption(group_, static_cast<size_t>(&model_ - group_.data()));
      if (click_) click_();
    });
  });
}

void OptionButtonView::render() {
  const QSignalBlocker blocker(widget_);
  RenderCaption(widget_, model_.Caption);
  if (widget_->isChecked() != model_.Value) {
    // Qt keeps one button of an auto-exclusive group checked; a program may clear them all.
    widget_->setAutoExclusive(!widget_->isChecked());
    widget_->setChecked(model_.Value);
    widget_->setAutoExclusive(true);
  }
  RenderControl(widget_, model_);
}

ListBoxView::ListBoxView(ListBox& model, Skin& skin, QWidget* parent, std::function<void()> click)
    : ViewOf(model, new ChoiceList(parent)), skin_(skin), click_(std::move(click)) {
  QObject::connect(widget_, &QListWidget::currentRowChanged, widget_, [this](int row) {
    if (row < 0) return;
    skin_.dispatch([this, row] {
      model_.ListIndex = row;
      if (click_) click_();
    });
  });
}

void ListBoxView::render() {
  const QSignalBlocker blocker(widget_);
  if (shownList_ != model_.List) {
    shownList_ = model_.List;
    widget_->clear();
    for (const std::u16string& item : shownList_) widget_->addItem(ToQString(item));
  }
  if (widget_->currentRow() != model_.ListIndex) widget_->setCurrentRow(model_.ListIndex);
  RenderControl(widget_, model_);
}

}  // namespace bextu
