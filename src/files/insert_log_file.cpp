#include "files/insert_log_file.h"

#include "edit/commit_edit.h"
#include "paging/document.h"
#include "paging/pager.h"
#include "state/app_state.h"
#include "view/page_view.h"

namespace bextu {

int16_t InsertLogFile(AppState& s, std::u16string_view path) {
  s.frmArticle.SetMousePointer(MousePointer::Hourglass);
  const int16_t oldCount = s.pageCount;
  CommitEdit(s);
  int16_t position = s.currentPage;
  bool ok = ReadLogFile(s, path, position) == 0;
  if (ok) {
    // Into a document of several pages the first new page is shown; into one of a single page
    // that page stays.
    if (position > s.currentPage && oldCount > 1) ++s.currentPage;
    ok = ShowPage(s, s.currentPage) == 0;
  }
  if (ok) UpdatePageInfo(s);
  s.frmArticle.SetMousePointer(MousePointer::Default);
  if (ok) return 0;
  CloseDocument(s);
  UpdatePageInfo(s);
  return -1;
}

}  // namespace bextu
