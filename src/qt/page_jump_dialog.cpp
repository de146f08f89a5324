#include "qt/page_jump_dialog.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include "qt/control_views.h"
#include "qt/fonts.h"
#include "qt/key_codes.h"
#include "qt/qt_text.h"
#include "state/frm_page_jump.h"

namespace bextu {

PageJumpDialog::PageJumpDialog(FrmPageJump& model, Skin& skin)
    : ModalDialog(model, skin),
      model_(model),
      lblPageJunp_(NewLabel(this)),
      txtNewPage_(new QLineEdit(this)) {
  setFont(ToQFont(model_.font));
  for (size_t i = 0; i < cmdOKCAN_.size(); ++i) {
    auto* button = new QPushButton(this);
    const auto index = static_cast<int16_t>(i);
    connect(button, &QPushButton::clicked, this,
            [this, index] { skin_.dispatch([this, index] { model_.cmdOKCAN_Click(index); }); });
    cmdOKCAN_[i] = button;
  }
  connect(txtNewPage_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int32_t caret = txtNewPage_->cursorPosition();
    skin_.dispatch([&] { model_.txtNewPage.UserEdit(FromQString(text), caret, 0); });
  });
  const auto copySelection = [this] {
    TextBox& box = model_.txtNewPage;
    const bool selected = txtNewPage_->hasSelectedText();
    box.SelStart = selected ? txtNewPage_->selectionStart() : txtNewPage_->cursorPosition();
    box.SelLength = selected ? static_cast<int32_t>(txtNewPage_->selectedText().size()) : 0;
  };
  connect(txtNewPage_, &QLineEdit::selectionChanged, this, copySelection);
  connect(txtNewPage_, &QLineEdit::cursorPositionChanged, this, copySelection);
  txtNewPage_->installEventFilter(this);
}

void PageJumpDialog::render() {
  const QSignalBlocker blocker(this);
  renderForm();
  RenderLabel(lblPageJunp_, model_.lblPageJunp);
  {
    const QSignalBlocker edit(txtNewPage_);
    const TextBox& box = model_.txtNewPage;
    const QString text = ToQString(box.Text());
    if (txtNewPage_->text() != text) txtNewPage_->setText(text);
    txtNewPage_->setAlignment(box.Alignment == 1   ? Qt::AlignRight
                              : box.Alignment == 2 ? Qt::AlignHCenter
                                                   : Qt::AlignLeft);
    const int selStart = txtNewPage_->hasSelectedText() ? txtNewPage_->selectionStart()
                                                        : txtNewPage_->cursorPosition();
    const auto selLength = static_cast<int32_t>(txtNewPage_->selectedText().size());
    if (selStart != box.SelStart || selLength != box.SelLength) {
      txtNewPage_->setSelection(box.SelStart, box.SelLength);
    }
    RenderControl(txtNewPage_, box);
  }
  for (size_t i = 0; i < cmdOKCAN_.size(); ++i) {
    QPushButton* button = cmdOKCAN_[i];
    const CommandButton& b = model_.cmdOKCAN[i];
    const QSignalBlocker blockButton(button);
    const QString caption = ToQString(b.Caption);
    if (button->text() != caption) button->setText(caption);
    button->setDefault(b.Default);
    button->setAutoDefault(false);
    RenderControl(button, b);
  }
  if (!focusRendered_ || focusOk_ != model_.focusOk) {
    focusRendered_ = true;
    focusOk_ = model_.focusOk;
    if (focusOk_) {
      cmdOKCAN_[0]->setFocus();
    } else {
      txtNewPage_->setFocus();
    }
  }
}

void PageJumpDialog::escapePressed() {
  for (size_t i = 0; i < cmdOKCAN_.size(); ++i) {
    if (model_.cmdOKCAN[i].Cancel && model_.cmdOKCAN[i].Enabled) cmdOKCAN_[i]->click();
  }
}

bool PageJumpDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtNewPage_ && event->type() == QEvent::KeyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // A key without a code (".", "-", blank, Escape, Tab) goes on to the box and the dialog.
    int16_t code = KeyCode(key.key());
    if (code != 0) {
      const int16_t shift = ShiftCode(key.modifiers());
      skin_.dispatch([&] { model_.txtNewPage_KeyDown(code, shift); });
      if (code == 0) return true;
    }
  }
  return ModalDialog::eventFilter(watched, event);
}

void RegisterPageJumpDialog(Skin& skin) {
  skin.registerDialog<FrmPageJump>([&skin](Form& form) -> std::unique_ptr<QDialog> {
    return std::make_unique<PageJumpDialog>(static_cast<FrmPageJump&>(form), skin);
  });
}

}  // namespace bextu
