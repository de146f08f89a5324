/*
 * Binds the print form and the progress form to widgets: place() builds a view over each model
 * control, and the views' events call the form's own handlers. ModalDialog keeps the views and
 * renders them; the dialogs hold only plain widget pointers, for their accessors and for the
 * progress repaint.
 */
#include "qt/print_dialog.h"

#include "print/frm_print.h"
#include "print/frm_printing.h"
#include "state/codes.h"

namespace bextu {

PrintDialog::PrintDialog(FrmPrint& model, Skin& skin) : ModalDialog(model, skin), model_(model) {
  // The controls are placed in the order in which they stand, so that Tab visits them so: the
  // page range under its choice, and Cancel before OK at its right.
  QWidget* frame = place<FrameView>(model_.fraPrintMode, this).widget();
  placeOption(0, frame);
  for (size_t i = 0; i < txtPrintPage_.size(); ++i) {
    const auto index = static_cast<int16_t>(i);
    LabelView& label = place<LabelView>(model_.lblPrintPage[i], frame);
    auto& box = place<LineEditView>(model_.txtPrintPage[i], frame);
    label.labels(box);
    box.setNumberBox();
    // `code` is a reference: when the form's handler sets it to 0, ModalDialog::handleKey counts
    // the key as taken and skips its Enter and Escape handling.
    box.KeyDown = [this, index](int16_t& code, int16_t shift) {
      model_.txtPrintPage_KeyDown(index, code, shift);
    };
    box.GotFocus = [this, index] { model_.txtPrintPage_GotFocus(index); };
    box.LostFocus = [this, index] { model_.txtPrintPage_LostFocus(index); };
    txtPrintPage_[i] = box.widget();
  }
  placeOption(1, frame);
  placeOption(2, frame);
  LabelView& marginLabel = place<LabelView>(model_.lblLineTab, this);
  auto& margin = place<LineEditView>(model_.txtLineTab, this);
  marginLabel.labels(margin);
  margin.setNumberBox();
  margin.KeyDown = [this](int16_t& code, int16_t shift) { model_.txtLineTab_KeyDown(code, shift); };
  margin.GotFocus = [this] { model_.txtLineTab_GotFocus(); };
  margin.LostFocus = [this] { model_.txtLineTab_LostFocus(); };
  txtLineTab_ = margin.widget();
  chkPrint_ = place<CheckBoxView>(model_.chkPrint, this, std::function<void()>()).widget();
  for (const int16_t index : {OkCancel::Cancel, OkCancel::Ok}) {
    // The slot is the button's own index, not its turn in the loop, so button(index) finds the
    // right one although Cancel is placed first.
    cmdOKCAN_[static_cast<size_t>(index)] =
        place<ButtonView>(model_.cmdOKCAN[static_cast<size_t>(index)], this, [this, index] {
          model_.cmdOKCAN_Click(index);
        }).widget();
  }
}

void PrintDialog::placeOption(size_t i, QWidget* frame) {
  const auto index = static_cast<int16_t>(i);
  optPrintMode_[i] =
      place<OptionButtonView>(model_.optPrintMode[i], frame, model_.optPrintMode, [this, index] {
        model_.optPrintMode_Click(index);
      }).widget();
}

PrintingDialog::PrintingDialog(FrmPrinting& model, Skin& skin)
    : ModalDialog(model, skin), model_(model) {
  lblPrintInfo_ = place<LabelView>(model_.lblPrintInfo, this).widget();
  cmdCAN_ = place<ButtonView>(model_.cmdCAN, this, [this] { model_.cmdCAN_Click(); }).widget();
}

void PrintingDialog::render() {
  // This must come first: it renders the label whose text is compared below.
  ModalDialog::render();
  // repaint() paints before it returns, without waiting for the event loop; the comparison spares
  // that cost when a render leaves the text as it was.
  if (lblPrintInfo_->text() != shownProgress_) {
    shownProgress_ = lblPrintInfo_->text();
    lblPrintInfo_->repaint();
  }
}

}  // namespace bextu
