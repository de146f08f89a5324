/*
 * Pages a log file into the page store and shows its first page, giving 0 for success and -1 for
 * failure. PageLogFile picks the net from the file name, reads through ReadLogFile, and once the
 * page is in the box records the file's identity and begins the journal; when reading or showing
 * fails, it closes the document and refreshes the page label. ShowReadLog keeps the dialog in the
 * state record while it is modal.
 */
#include "view/log_paging.h"

#include <memory>
#include <string>

#include "paging/document.h"
#include "paging/document_journal.h"
#include "paging/pager.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/frm_read_log.h"
#include "view/page_view.h"

namespace bextu {
namespace {

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (FoldCase(text[i]) != FoldCase(prefix[i])) return false;
  }
  return true;
}

}  // namespace

int16_t ReadLogFile(AppState& s, std::u16string_view path, int16_t& position, LogRead* read) {
  if (ReadLogPages(s, path, position, read) == 0) return 0;
  CloseDocument(s);
  UpdatePageInfo(s);
  return -1;
}

int16_t PageLogFile(AppState& s, std::u16string_view dir, std::u16string_view name) {
  s.frmArticle.Article.Enabled = true;
  s.frmArticle.SetMousePointer(MousePointer::Hourglass);
  for (int n = 0; n < kNetCount; ++n) {
    const std::u16string& prefix = s.nets.logFilePrefix[n];
    // An empty prefix would match every name, so it is passed over. The first match wins; without
    // one the net stays.
    if (!prefix.empty() && StartsWithNoCase(name, prefix)) {
      s.currentNet = static_cast<int16_t>(n);
      UpdateCaption(s);
      break;
    }
  }
  std::u16string path(dir);
  path += name;
  int16_t position = 0;
  LogRead read;
  if (ReadLogFile(s, path, position, &read) == 0) {
    s.currentPage = 0;
    if (ShowPage(s, s.currentPage) == 0) {
      s.docRead = read.identity;
      s.docReadAscii.emplace(read.identity, read.ascii);
      BeginJournal(s, path, read);
      UpdatePageInfo(s);
      return 0;
    }
  }
  CloseDocument(s);
  UpdatePageInfo(s);
  return -1;
}

void ShowReadLog(AppState& s) {
  s.frmReadLog = std::make_unique<FrmReadLog>(s);
  EnsureLoaded(*s.frmReadLog);
  s.platform.ShowModal(*s.frmReadLog);
  s.frmReadLog.reset();
}

}  // namespace bextu
