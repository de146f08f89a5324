/*
 * Runs the dialog that asks what to print: a range of pages, the page on view or the clipped
 * pages, with a left margin and a page-break option. The constructor lays out the controls, and
 * Form_Load fills in what depends on the application state. The box handlers correct numbers as
 * the user leaves a box or presses Return. OK hands this form to a modal FrmPrinting, and both
 * buttons end by hiding the form. Page numbers in the state count from 0, those in the boxes from
 * 1.
 */
#include "print/frm_print.h"

#include <cmath>

#include "platform/numbers.h"
#include "platform/text.h"
#include "print/frm_printing.h"
#include "state/app_state.h"
#include "state/codes.h"

namespace bextu {
namespace {

// What a text box's border and inner margins add to the height of its line, in twips.
constexpr int32_t kBoxBorder = 120;

double NumberIn(const TextBox& box) {
  return LeadingNumber(box.Text());
}

// Writes the box's number in place of its text. A number beyond the range of numbers keeps the
// text as typed, so that the print job still finds it too large.
void Normalise(TextBox& box) {
  // The text is read before it is replaced, and anything after the leading number is lost in the
  // rewrite.
  const double value = NumberIn(box);
  if (std::isfinite(value)) box.SetText(NumberText(value));
}

void SelectAll(TextBox& box) {
  box.SelStart = 0;
  box.SelLength = static_cast<int32_t>(box.Text().size());
}

void CaretToStart(TextBox& box) {
  box.SelStart = 0;
  box.SelLength = 0;
}

}  // namespace

// Sets only what is the same each time; the caption of the second option is a placeholder that
// Form_Load replaces with one naming the current page.
FrmPrint::FrmPrint(AppState& s) : s_(s) {
  Caption = u"bexTU:印刷";
  Width = 5655;
  Height = 4500;
  ScaleWidth = 5565;
  ScaleHeight = 4095;
  // The frame's controls are placed relative to the frame.
  fraPrintMode.Caption = u"印刷範囲";
  fraPrintMode.Move(120, 60, 5325, 2460);
  optPrintMode[0].Caption = u"ﾍﾟｰｼﾞ範囲指定";
  optPrintMode[0].Move(240, 300, 4800, 300);
  lblPrintPage[0].Caption = u"開始ﾍﾟｰｼﾞ";
  lblPrintPage[0].AutoSize = true;
  lblPrintPage[0].Move(600, 660, 1095, 240);
  txtPrintPage[0].Alignment = 1;
  txtPrintPage[0].MultiLine = true;
  txtPrintPage[0].Move(600, 930, 1095, 300);
  lblPrintPage[1].Caption = u"終了ﾍﾟｰｼﾞ";
  lblPrintPage[1].AutoSize = true;
  lblPrintPage[1].Move(2040, 660, 1095, 240);
  txtPrintPage[1].Alignment = 1;
  txtPrintPage[1].MultiLine = true;
  txtPrintPage[1].Move(2040, 930, 1095, 300);
  optPrintMode[1].Caption = u"表示ﾍﾟｰｼﾞ";
  optPrintMode[1].Move(240, 1440, 4800, 300);
  optPrintMode[2].Caption = u"ｸﾘｯﾌﾟをつけたﾍﾟｰｼﾞ";
  optPrintMode[2].Move(240, 1920, 4800, 300);
  lblLineTab.Caption = u"左余白(ｽﾍﾟｰｽ数)";
  lblLineTab.AutoSize = true;
  lblLineTab.Move(360, 2760, 1800, 240);
  txtLineTab.Alignment = 1;
  txtLineTab.MultiLine = true;
  txtLineTab.Move(2160, 2700, 735, 300);
  chkPrint.Caption = u"表示ﾍﾟｰｼﾞごとに改ページする";
  chkPrint.Move(360, 3120, 4800, 300);
  cmdOKCAN[1].Caption = u"ｷｬﾝｾﾙ(&C)";
  cmdOKCAN[1].Cancel = true;
  cmdOKCAN[1].Move(2760, 3600, 1215, 375);
  cmdOKCAN[0].Caption = u"&OK";
  cmdOKCAN[0].Default = true;
  cmdOKCAN[0].Move(4140, 3600, 1215, 375);
}

void FrmPrint::Form_Load() {
  OpenOver(s_.frmArticle);
  for (TextBox& box : txtPrintPage) {
    // One line of text shows inside the box's border.
    box.Height = s_.platform.TextHeight(font) + kBoxBorder;
    // Matches the initial choice below, which is not the page range; optPrintMode_Click enables
    // the boxes when the range is chosen.
    box.Enabled = false;
  }
  txtPrintPage[0].SetText(u" 1");
  // A lastPage of 9 is shown as page 10.
  txtPrintPage[1].SetText(u" " + DecimalText(s_.lastPage + 1));
  // With no clipped pages there is nothing for this option to print.
  optPrintMode[2].Enabled = s_.clipCount != 0;
  optPrintMode[1].Caption = u"表示中のページ(" + DecimalText(s_.currentPage + 1) + u"ﾍﾟｰｼﾞ)";
  SelectOption(optPrintMode, 1);
  txtLineTab.SetText(u"8");
}

void FrmPrint::Form_Activate() {
  SetFocus(cmdOKCAN[OkCancel::Ok]);
}

void FrmPrint::Form_QueryUnload() {
  Hide();
}

void FrmPrint::optPrintMode_Click(int16_t index) {
  // The two boxes matter only to option 0, the page range.
  for (TextBox& box : txtPrintPage) box.Enabled = index == 0;
}

void FrmPrint::txtPrintPage_GotFocus(int16_t index) {
  SelectAll(txtPrintPage[static_cast<size_t>(index)]);
}

void FrmPrint::txtPrintPage_LostFocus(int16_t index) {
  // Kept as a double to compare directly with the numbers read from the boxes.
  const double pages = s_.lastPage + 1;
  TextBox& first = txtPrintPage[0];
  TextBox& last = txtPrintPage[1];
  if (index == 0) {
    // Rewriting comes before the limits, so they work on a plain number. With 10 pages, 0 becomes
    // 1 and 15 becomes 10.
    Normalise(first);
    if (NumberIn(first) < 1) first.SetText(u"1");
    if (NumberIn(first) > pages) first.SetText(NumberText(pages));
  } else {
    Normalise(last);
    // The upper limit is applied first and the comparison with the first page second. With 10
    // pages and a first page of 4, a last page of 99 becomes 10 and one of 2 becomes 4.
    if (NumberIn(last) > pages) last.SetText(NumberText(pages));
    if (NumberIn(first) > NumberIn(last)) last.SetText(NumberText(NumberIn(first)));
  }
}

void FrmPrint::txtPrintPage_KeyDown(int16_t index, int16_t& keyCode, int16_t) {
  const double pages = s_.lastPage + 1;
  TextBox& first = txtPrintPage[0];
  TextBox& last = txtPrintPage[1];
  if (keyCode == Key::Return) {
    // The caller gets the zero back through the reference in place of the key; these boxes are
    // multi-line, where Return could otherwise mean a new line.
    keyCode = 0;
    if (index == 0) {
      // The limits of txtPrintPage_LostFocus are applied before the focus moves on to the other
      // box.
      if (NumberIn(first) < 1) first.SetText(u"1");
      if (NumberIn(first) > pages) first.SetText(NumberText(pages));
      SetFocus(last);
    } else {
      if (NumberIn(last) > pages) last.SetText(NumberText(pages));
      if (NumberIn(first) > NumberIn(last)) last.SetText(NumberText(NumberIn(first)));
      SetFocus(cmdOKCAN[OkCancel::Ok]);
    }
  } else if (keyCode == Key::Down) {
    keyCode = 0;
    // Drops the selection made when the box got the focus and puts the caret before the first
    // digit.
    CaretToStart(txtPrintPage[static_cast<size_t>(index)]);
  }
}

void FrmPrint::txtLineTab_GotFocus() {
  SelectAll(txtLineTab);
}

void FrmPrint::txtLineTab_LostFocus() {
  // Only the form of the number is settled here; no range is applied to the margin.
  Normalise(txtLineTab);
}

void FrmPrint::txtLineTab_KeyDown(int16_t& keyCode, int16_t) {
  if (keyCode == Key::Return) {
    keyCode = 0;
    Normalise(txtLineTab);
    SetFocus(cmdOKCAN[OkCancel::Ok]);
  } else if (keyCode == Key::Down) {
    keyCode = 0;
    CaretToStart(txtLineTab);
  }
}

void FrmPrint::cmdOKCAN_Click(int16_t index) {
  if (index == OkCancel::Ok) {
    // The progress form lives only in this block, so it is gone before this form hides. It is
    // loaded before it is shown, and since it is modal, this form's settings stay in place while
    // it runs.
    FrmPrinting progress(s_, *this);
    EnsureLoaded(progress);
    s_.platform.ShowModal(progress);
  }
  // Reached by Cancel directly and by OK after the progress form has closed.
  Hide();
}

}  // namespace bextu
