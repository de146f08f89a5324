// ReadLogDialog: the paging dialog's widgets, mirroring FrmReadLog.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "qt/modal_dialog.h"

namespace bextu {

class FrmReadLog;
class PictureLabel;

class ReadLogDialog : public ModalDialog {
 public:
  ReadLogDialog(FrmReadLog& model, Skin& skin);

  void render() override;

  QPushButton* cancelButton() const { return cmdCancel_; }
  QLabel* pageCountLabel() const { return lblPageCount_; }
  PictureLabel* hasami(int index) const { return index == 0 ? imgHasami1_ : imgHasami2_; }

 protected:
  void escapePressed() override;

 private:
  FrmReadLog& model_;
  QFrame* frame1_;
  PictureLabel* imgHasami1_;
  PictureLabel* imgHasami2_;
  QLabel* lblComment_;
  QLabel* lblPageCountTag_;
  QLabel* lblPageCount_;
  QPushButton* cmdCancel_;
  QTimer* timHasami_;
};

// Makes QtPlatform::ShowModal show a FrmReadLog with a ReadLogDialog.
void RegisterReadLogDialog(Skin& skin);

}  // namespace bextu
