#include "files/insert_log_file.h"

#include "edit/commit_edit.h"
#include "paging/page_store.h"
#include "paging/pager.h"
#include "state/app_state.h"
#include "view/page_view.h"

namespace bextu {
namespace {

// The document as a failed read must leave it: what the read and the showing of its result
// change, taken once a pending edit has been written back.
struct DocumentBefore {
  int16_t pageCount;
  int16_t currentPage;
  DocState docState;
  bool pageFileOpen;
  // A read into a document without pages gives it the file's encoding, even when the document
  // is a log whose pages were all deleted.
  TextEncoding encoding;
  bool byteOrderMark;
};

// Takes out the pages a read inserted after the current page (at 0 into an empty document), the
// last first: each removal then undoes one insertion exactly, so the page order, its free
// records, the clip count and the encoding are as before. The page shown before is shown again.
void RemoveInsertedPages(AppState& s, const DocumentBefore& before) {
  const int first = before.pageCount == 0 ? 0 : before.currentPage + 1;
  for (int p = first + (s.pageCount - before.pageCount) - 1; p >= first; --p) {
    int16_t position = static_cast<int16_t>(p);
    if (RemovePage(s, position) != 0) break;
  }
  if (!before.pageFileOpen) ClosePageFile(s);
  PageStoreOf(s).SetEncoding(before.encoding, before.byteOrderMark);
  s.currentPage = before.currentPage;
  // The page was there before, so it shows; a failure of the page file would end the program.
  (void)ShowPage(s, s.currentPage);
  s.docState = before.docState;
}

}  // namespace

int16_t InsertLogFile(AppState& s, std::u16string_view path) {
  s.frmArticle.SetMousePointer(MousePointer::Hourglass);
  const int16_t oldCount = s.pageCount;
  CommitEdit(s);
  const PageStore& store = PageStoreOf(s);
  const DocumentBefore before{s.pageCount,           s.currentPage,    s.docState,
                              store.file().IsOpen(), store.Encoding(), store.ByteOrderMark()};
  int16_t position = s.currentPage;
  bool ok = ReadLogPages(s, path, position) == 0;
  if (ok) {
    // Into a document of several pages the first new page is shown; into one of a single page
    // that page stays.
    if (position > s.currentPage && oldCount > 1) ++s.currentPage;
    ok = ShowPage(s, s.currentPage) == 0;
  }
  if (!ok) RemoveInsertedPages(s, before);
  UpdatePageInfo(s);
  s.frmArticle.SetMousePointer(MousePointer::Default);
  return ok ? 0 : -1;
}

}  // namespace bextu
