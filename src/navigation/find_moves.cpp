#include "navigation/find_moves.h"

#include "edit/commit_edit.h"
#include "navigation/frm_page_jump.h"
#include "paging/page_store.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/menu_entries.h"
#include "view/page_view.h"

namespace bextu {
namespace {

void ShowPageJump(AppState& s) {
  FrmPageJump form(s);
  EnsureLoaded(form);
  form.txtNewPage.SetText(u" " + DecimalText(s.currentPage + 1));
  form.txtNewPage.Height = s.platform.TextHeight(s.frmArticle.font);
  s.platform.ShowModal(form);
}

// Shows the first page, or the last one as the pending edit leaves the document.
void GoToEnd(AppState& s, bool last) {
  CommitEdit(s);
  if (s.pageCount < 1) return;
  s.currentPage = last ? s.lastPage : 0;
  FetchKnownPage(s, s.currentPage);
  s.shownClip = s.clipFlag;
  ShowFetchedText(s);
  s.pageEdited = PendingChange::None;
  s.clipChanged = PendingChange::None;
  UpdatePageInfo(s);
}

// Gives every page the mark `mark` (none or clipped); pages with a search mark keep it when
// clipping.
void MarkAllPages(AppState& s, ClipMark mark) {
  s.frmArticle.SetMousePointer(MousePointer::Hourglass);
  CommitEdit(s);
  s.shownClip = s.pageCount > 0 ? mark : ClipMark::None;
  for (int p = 0; p <= s.lastPage; ++p) {
    int16_t position = static_cast<int16_t>(p);
    FetchKnownPage(s, position);
    if ((mark == ClipMark::None) == (s.clipFlag == ClipMark::None)) continue;
    s.clipFlag = mark;
    (void)StorePage(s, position);  // the page just fetched
    s.clipCount = static_cast<int16_t>(s.clipCount + (mark == ClipMark::None ? -1 : 1));
  }
  UpdatePageInfo(s);
  s.frmArticle.SetMousePointer(MousePointer::Default);
}

}  // namespace

void RunFindMove(AppState& s, int16_t index) {
  if (s.pageCount < 1) return;
  switch (index) {
    case FindEntry::PageJump:
      ShowPageJump(s);
      break;
    case FindEntry::FirstPage:
      GoToEnd(s, false);
      break;
    case FindEntry::LastPage:
      GoToEnd(s, true);
      break;
    case FindEntry::RemoveAllClips:
      MarkAllPages(s, ClipMark::None);
      break;
    case FindEntry::ClipAll:
      MarkAllPages(s, ClipMark::Clipped);
      break;
    default:
      break;
  }
}

}  // namespace bextu
