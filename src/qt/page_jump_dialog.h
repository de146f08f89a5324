// PageJumpDialog: the page jump dialog's widgets, mirroring FrmPageJump.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "qt/modal_dialog.h"
#include "qt/text_views.h"

namespace bextu {

class FrmPageJump;

class PageJumpDialog : public ModalDialog {
 public:
  PageJumpDialog(FrmPageJump& model, Skin& skin);

  // The kit's render, then the focus as FrmPageJump names it.
  void render() override;

  QLineEdit* number() const { return txtNewPage_->widget(); }
  QPushButton* button(int index) const { return cmdOKCAN_[static_cast<size_t>(index)]->widget(); }

 private:
  FrmPageJump& model_;
  LineEditView* txtNewPage_;
  std::array<ButtonView*, 2> cmdOKCAN_{};
  bool focusOk_ = false;  // the focus as last rendered
  bool focusRendered_ = false;
};

}  // namespace bextu
