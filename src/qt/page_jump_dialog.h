// PageJumpDialog: the page jump dialog's widgets, mirroring FrmPageJump.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "qt/modal_dialog.h"

namespace bextu {

class FrmPageJump;

class PageJumpDialog : public ModalDialog {
 public:
  PageJumpDialog(FrmPageJump& model, Skin& skin);

  void render() override;

  QLineEdit* number() const { return txtNewPage_; }
  QPushButton* button(int index) const { return cmdOKCAN_[static_cast<size_t>(index)]; }

 protected:
  void escapePressed() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FrmPageJump& model_;
  QLabel* lblPageJunp_;
  QLineEdit* txtNewPage_;
  std::array<QPushButton*, 2> cmdOKCAN_{};
  bool focusOk_ = false;  // the focus as last rendered
  bool focusRendered_ = false;
};

// Makes QtPlatform::ShowModal show a FrmPageJump with a PageJumpDialog.
void RegisterPageJumpDialog(Skin& skin);

}  // namespace bextu
