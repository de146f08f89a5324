#include "navigation/navigation.h"

#include <algorithm>

#include "edit/commit_edit.h"
#include "paging/page_store.h"
#include "state/app_state.h"
#include "state/kept_doc_state.h"
#include "view/header_view.h"
#include "view/page_view.h"

namespace bextu {
namespace {

// Fetches the pages from the current one towards `end` (exclusive of the current one) until a
// clipped page or `end` itself has been fetched; that page becomes current.
void SeekClip(AppState& s, int16_t step, int16_t end) {
  s.frmArticle.SetMousePointer(MousePointer::Hourglass);
  if (s.clipCount == 0) {
    s.currentPage = end;
    FetchKnownPage(s, s.currentPage);
  } else {
    do {
      s.currentPage = static_cast<int16_t>(s.currentPage + step);
      FetchKnownPage(s, s.currentPage);
    } while (s.clipFlag == ClipMark::None && s.currentPage != end);
  }
  s.frmArticle.SetMousePointer(MousePointer::Default);
}

// Stops the auto-repeat and shows the repeated button raised again.
void StopRepeat(AppState& s) {
  FrmArticle& w = s.frmArticle;
  w.timPlayTimer.Interval = 0;
  w.Arrow[w.playArrow].Visible = true;
  w.playRunning = 0;
  (void)BuildHeaderView(s, s.headerViewTop);  // with no group shown there is none to build
}

void ToggleClip(AppState& s) {
  Image& clip = s.frmArticle.imgClip;
  if (clip.Visible) {
    clip.Visible = false;
    s.shownClip = ClipMark::None;
    --s.clipCount;
  } else {
    clip.Visible = true;
    s.shownClip = ClipMark::Clipped;
    ++s.clipCount;
  }
  s.clipChanged = PendingChange::Unwritten;
}

}  // namespace

void MovePage(AppState& s, int16_t move) {
  if (s.pageCount < 1) return;
  const int16_t oldHeaderViewTop = s.headerViewTop;
  const KeptDocState kept(s);
  CommitEdit(s);
  // The commit may have removed the last page, or moved and shown the current page itself; the
  // move is compared with the page the commit left.
  if (s.pageCount < 1) return;
  const int16_t oldPage = s.currentPage;

  switch (move) {
    case Move::BackFive:
      s.currentPage = static_cast<int16_t>(std::max(s.currentPage - 5, 0));
      FetchKnownPage(s, s.currentPage);
      break;
    case Move::Previous:
      if (s.currentPage > 0) --s.currentPage;
      FetchKnownPage(s, s.currentPage);
      break;
    case Move::Next:
      if (s.currentPage < s.lastPage) ++s.currentPage;
      FetchKnownPage(s, s.currentPage);
      break;
    case Move::ForwardFive:
      s.currentPage = static_cast<int16_t>(std::min<int>(s.currentPage + 5, s.lastPage));
      FetchKnownPage(s, s.currentPage);
      break;
    case Move::Stop:
      StopRepeat(s);
      break;
    case Move::PreviousClip:
      if (s.currentPage > 0) SeekClip(s, -1, 0);
      break;
    case Move::NextClip:
      if (s.currentPage < s.lastPage) SeekClip(s, 1, s.lastPage);
      break;
    case Move::ToggleClip:
      ToggleClip(s);
      break;
    default:
      break;
  }

  if (s.currentPage != oldPage) {
    s.shownClip = s.clipFlag;
    ShowFetchedText(s);
    s.headerViewTop = static_cast<int16_t>(s.currentPage - s.currentPage % 10);
    s.pageEdited = PendingChange::None;
    s.clipChanged = PendingChange::None;
    if (s.displayMode == DisplayMode::HeaderList && s.headerViewTop != oldHeaderViewTop) {
      (void)BuildHeaderView(s, s.headerViewTop);  // the group of a page of the document
    }
    UpdatePageInfo(s);
  }
}

void PickPageAtCaret(AppState& s) {
  if (s.headerEntryCount < 1 || s.headerViewTop < 0) return;
  // A clip toggled in the list is stored before another page is shown, so that clipCount stays
  // the number of marked pages.
  CommitEdit(s);
  const int32_t caret = s.frmArticle.txtTitle.SelStart;
  // Entries follow one another, so the last one starting at or before the caret holds it.
  int entry = 0;
  for (int i = 1; i < s.headerEntryCount; ++i) {
    if (s.headerEntryStart[i] <= caret) entry = i;
  }
  s.currentPage = static_cast<int16_t>(s.headerViewTop + entry);
  FetchKnownPage(s, s.currentPage);
  {
    const KeptDocState kept(s);
    ShowFetchedText(s);
    s.shownClip = s.clipFlag;
    s.pageEdited = PendingChange::None;
    s.clipChanged = PendingChange::None;
  }
  UpdatePageInfo(s);
}

}  // namespace bextu
