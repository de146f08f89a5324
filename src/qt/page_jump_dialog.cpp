/*
 * Builds the number box and its two buttons over FrmPageJump, and extends the base's render so
 * that the focus also follows the model's focusOk.
 */
#include "qt/page_jump_dialog.h"

#include "navigation/frm_page_jump.h"

namespace bextu {

PageJumpDialog::PageJumpDialog(FrmPageJump& model, Skin& skin)
    : ModalDialog(model, skin), model_(model) {
  LabelView& pageNumber = place<LabelView>(model_.lblPageJunp, this);
  txtNewPage_ = &place<LineEditView>(model_.txtNewPage, this);
  pageNumber.labels(*txtNewPage_);
  txtNewPage_->setNumberBox();
  txtNewPage_->KeyDown = [this](int16_t& code, int16_t shift) {
    model_.txtNewPage_KeyDown(code, shift);
  };
  for (size_t i = 0; i < cmdOKCAN_.size(); ++i) {
    const auto index = static_cast<int16_t>(i);
    cmdOKCAN_[i] = &place<ButtonView>(model_.cmdOKCAN[i], this,
                                      [this, index] { model_.cmdOKCAN_Click(index); });
  }
}

void PageJumpDialog::render() {
  // The base goes first because it may move the focus to ActiveControl; the choice below then has
  // the last word.
  ModalDialog::render();
  // focusRendered_ forces the first pass, when focusOk_ may already equal the model's value. Later
  // only a change moves the focus, so other renders leave it alone.
  if (!focusRendered_ || focusOk_ != model_.focusOk) {
    focusRendered_ = true;
    focusOk_ = model_.focusOk;
    if (focusOk_) {
      button(0)->setFocus();
    } else {
      number()->setFocus();
    }
  }
}

}  // namespace bextu
