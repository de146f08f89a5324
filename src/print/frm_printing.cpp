#include "print/frm_printing.h"

#include <algorithm>
#include <optional>
#include <string>

#include "paging/page_store.h"
#include "platform/numbers.h"
#include "print/frm_print.h"
#include "print/print_job.h"
#include "state/app_state.h"

namespace bextu {
namespace {

// Where the document goes when no printer is installed: a PDF named after the log, beside it, or
// beside the settings file when the log's folder cannot be written or there is no log file.
std::u16string PdfPath(AppState& s) {
  std::u16string folder = s.docDir;
  if (folder.empty() || !s.platform.CanWriteFolder(folder)) {
    folder = s.iniPath.substr(0, s.iniPath.rfind(kFolderSeparator) + 1);
  }
  std::u16string stem = s.docName.empty() ? u"bexTU" : s.docName;
  const size_t dot = stem.rfind(u'.');
  if (dot != std::u16string::npos && dot > 0) stem.resize(dot);
  return folder + stem + u".pdf";
}

// The pages chosen in the print dialog, printed in order with `progress` naming each; false when
// the job stopped: a page number beyond 16 bits (before anything began) or a page that was
// cancelled or failed.
[[nodiscard]] bool PrintChosenPages(AppState& s, const FrmPrint& dialog, Label& progress) {
  const bool range = dialog.optPrintMode[0].Value;
  int16_t first = 0;
  int16_t last = s.lastPage;
  if (range) {
    const std::optional<int16_t> from = ToInt16(LeadingNumber(dialog.txtPrintPage[0].Text()) - 1);
    const std::optional<int16_t> to = ToInt16(LeadingNumber(dialog.txtPrintPage[1].Text()) - 1);
    if (!from || !to) return false;
    first = std::max<int16_t>(*from, 0);
    last = std::min(*to, s.lastPage);
  }
  const std::u16string log = s.docName.empty() ? std::u16string() : s.docDir + s.docName;
  s.platform.PrinterBegin(PdfPath(s), log);
  if (dialog.optPrintMode[1].Value) return PrintPage(s, s.currentPage, s.lineTab, progress) == 0;
  // The range, or else the clipped pages: every page fetched, those with a mark printed.
  for (int16_t p = first; p <= last; ++p) {
    if (!range) {
      int16_t position = p;
      if (FetchPage(s, position) != 0 || s.clipFlag == ClipMark::None) continue;
    }
    if (PrintPage(s, p, s.lineTab, progress) == -1) return false;
  }
  return true;
}

}  // namespace

FrmPrinting::FrmPrinting(AppState& s, const FrmPrint& dialog) : s_(s), dialog_(dialog) {
  Caption = u"bexTU印刷処理";
  Width = 4455;
  Height = 1560;
  ScaleWidth = 4365;
  ScaleHeight = 1155;
  lblPrintInfo.Caption = u"Label1";
  lblPrintInfo.Move(240, 180, 3885, 300);
  cmdCAN.Caption = u"ｷｬﾝｾﾙ(&C)";
  cmdCAN.Default = true;
  cmdCAN.Cancel = true;
  cmdCAN.Move(1575, 630, 1215, 375);
}

void FrmPrinting::Form_Load() {
  Top = s_.platform.ScreenHeight() / 2 - Height / 2;
  Left = s_.platform.ScreenWidth() / 2 - Width / 2;
  lblPrintInfo.Caption = u"印刷処理中です。";
}

void FrmPrinting::Form_Activate() {
  const FrmPrint& dialog = dialog_;
  s_.pageBreak = dialog.chkPrint.Value == 1 ? -1 : 0;
  const std::optional<int16_t> tab = ToInt16(LeadingNumber(dialog.txtLineTab.Text()));
  // A margin or page number beyond 16 bits ends the job before anything is printed.
  if (tab) {
    s_.lineTab = *tab;
    if (PrintChosenPages(s_, dialog, lblPrintInfo)) EndPrintDocument(s_);
  }
  Hide();
}

void FrmPrinting::Form_QueryUnload() {
  s_.printCancel = -1;
  Hide();
}

void FrmPrinting::cmdCAN_Click() {
  s_.printCancel = -1;
}

}  // namespace bextu
