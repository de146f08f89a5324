// PrintDialog and PrintingDialog: the print dialog's and the progress window's widgets, mirroring
// FrmPrint and FrmPrinting.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "qt/choice_views.h"
#include "qt/modal_dialog.h"
#include "qt/text_views.h"

namespace bextu {

class FrmPrint;
class FrmPrinting;

class PrintDialog : public ModalDialog {
 public:
  PrintDialog(FrmPrint& model, Skin& skin);

  QRadioButton* option(int index) const { return optPrintMode_[static_cast<size_t>(index)]; }
  QLineEdit* pageBox(int index) const { return txtPrintPage_[static_cast<size_t>(index)]; }
  QLineEdit* marginBox() const { return txtLineTab_; }
  QCheckBox* sheetBox() const { return chkPrint_; }
  QPushButton* button(int index) const { return cmdOKCAN_[static_cast<size_t>(index)]; }

 private:
  // Places the choice of pages `i` in `frame`.
  void placeOption(size_t i, QWidget* frame);

  FrmPrint& model_;
  std::array<QRadioButton*, 3> optPrintMode_{};
  std::array<QLineEdit*, 2> txtPrintPage_{};
  QLineEdit* txtLineTab_;
  QCheckBox* chkPrint_;
  std::array<QPushButton*, 2> cmdOKCAN_{};
};

class PrintingDialog : public ModalDialog {
 public:
  PrintingDialog(FrmPrinting& model, Skin& skin);

  // The kit's render; a changed progress text is painted at once, as the job yields only between
  // pages.
  void render() override;

  QLabel* progress() const { return lblPrintInfo_; }
  QPushButton* cancelButton() const { return cmdCAN_; }

 private:
  FrmPrinting& model_;
  QLabel* lblPrintInfo_;
  QPushButton* cmdCAN_;
  QString shownProgress_;
};

}  // namespace bextu
