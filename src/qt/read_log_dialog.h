// ReadLogDialog: the paging dialog's widgets, mirroring FrmReadLog.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "qt/modal_dialog.h"

namespace bextu {

class FrmReadLog;

class ReadLogDialog : public ModalDialog {
 public:
  ReadLogDialog(FrmReadLog& model, Skin& skin);

  // The kit's render, then the image timer.
  void render() override;
  // The paging runs in the form's Activate: a paging that ends before its first yield shows no
  // dialog.
  bool showsOnlyWhenWorkYields() const override { return true; }

  QPushButton* cancelButton() const { return cmdCancel_->widget(); }
  QLabel* pageCountLabel() const { return lblPageCount_->widget(); }
  PictureLabel* hasami(int index) const {
    return (index == 0 ? imgHasami1_ : imgHasami2_)->widget();
  }

 private:
  FrmReadLog& model_;
  ImageView* imgHasami1_;
  ImageView* imgHasami2_;
  LabelView* lblPageCount_;
  ButtonView* cmdCancel_;
  QTimer* timHasami_;
};

}  // namespace bextu
