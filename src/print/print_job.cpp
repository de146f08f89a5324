/*
 * Prints pages one at a time into a document the caller has already begun. A -1 from PrintPage
 * means that document is already ended or aborted, so the caller calls EndPrintDocument only after
 * success.
 */
#include "print/print_job.h"

#include <algorithm>

#include "edit/commit_edit.h"
#include "paging/page_store.h"
#include "platform/text.h"
#include "print/frm_print.h"
#include "state/app_state.h"
#include "state/failure_box.h"

namespace bextu {
namespace {

constexpr std::u16string_view kPrintFailed = u"印刷処理でエラーが発生しました。";

// Reports a printer failure and discards the document.
[[nodiscard]] int16_t PrinterFailed(AppState& s) {
  s.platform.PrinterAbort();
  ShowFailure(s, kPrintFailed);
  return -1;
}

}  // namespace

int16_t PrintPage(AppState& s, int16_t page, int16_t margin, Label& progress) {
  // Cleared before the yield, because the cancel handlers that set it to -1 run inside DoEvents.
  s.printCancel = 0;
  s.platform.DoEvents();
  if (s.printCancel == -1) {
    // Ending, not aborting, keeps the pages already printed.
    EndPrintDocument(s);
    return -1;
  }
  progress.Caption = DecimalText(page + 1) + u"ﾍﾟｰｼﾞを印刷処理中です。";
  FetchKnownPage(s, page);
  if (!s.articleText.empty()) {
    // Column 1 is the printable area's left edge; a column below 1 counts as 1.
    const int32_t left = (std::max<int32_t>(margin, 1) - 1) * s.platform.PrinterCharWidth();
    int32_t position = 1;
    while (position <= ByteLength(s.articleText)) {
      if (!s.platform.PrinterLine(NextLine(s.articleText, position), left)) {
        return PrinterFailed(s);
      }
    }
  }
  // An empty article still takes its sheet here.
  if (s.pageBreak == -1 && !s.platform.PrinterNewSheet()) return PrinterFailed(s);
  return 0;
}

void EndPrintDocument(AppState& s) {
  const PrintEnd end = s.platform.PrinterEnd();
  if (!end.ok) {
    ShowFailure(s, kPrintFailed);
  } else if (!end.pdfPath.empty()) {
    s.platform.MessageBox(
        end.pdfPath + u"\nプリンタが見つからないため、PDFファイルに保存しました。", Buttons::Ok,
        Icon::Information, u"bexTU");
  }
}

void OpenPrintDialog(AppState& s) {
  // Must come first, since printing fetches the pages again.
  CommitEdit(s);
  FrmPrint dialog(s);
  EnsureLoaded(dialog);
  s.platform.ShowModal(dialog);
}

}  // namespace bextu
