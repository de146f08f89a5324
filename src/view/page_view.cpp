#include "view/page_view.h"

#include <algorithm>
#include <utility>

#include "paging/page_store.h"
#include "platform/text.h"
#include "state/app_state.h"

namespace bextu {

int16_t ShowPage(AppState& s, int16_t position) {
  TextBox& article = s.frmArticle.Article;
  if (s.pageCount == 0) {
    s.shownClip = ClipMark::None;
    s.shownRevision = article.Revision() + 1;  // the text put in, as its Change sees it
    article.SetText(u"");
  } else {
    if (FetchPage(s, position) != 0) return -1;
    s.shownClip = s.clipFlag;
    ShowFetchedText(s);
  }
  s.clipChanged = PendingChange::None;
  s.pageEdited = PendingChange::None;
  return 0;
}

void ShowFetchedText(AppState& s) {
  TextBox& article = s.frmArticle.Article;
  // The box's Change, raised within, tells by this revision that the box holds its page (the
  // journal of unsaved edits keeps only a text that differs) without a copy to compare.
  s.shownRevision = article.Revision() + 1;
  article.SetText(std::exchange(s.articleText, std::u16string()));
}

void UpdatePageInfo(AppState& s) {
  FrmArticle& w = s.frmArticle;
  int shown = s.pageCount == 0 ? 0 : s.currentPage + 1;
  w.lblPageInfo.Caption = DecimalText(shown) + u"/" + DecimalText(s.pageCount);

  w.imgClip.Visible = s.shownClip != ClipMark::None;
  w.ImgCheck.Visible = s.shownClip == ClipMark::Found;
  // A search hit shows its check mark for one refresh only. The mark drops to Clipped and is
  // flagged as unwritten, so the next call hides the check but keeps the clip.
  if (s.shownClip == ClipMark::Found) {
    s.shownClip = ClipMark::Clipped;
    s.clipChanged = PendingChange::Unwritten;
  }

  if (s.displayMode != DisplayMode::HeaderList) return;
  TextBox& list = w.txtTitle;
  // With currentPage 12 and headerViewTop 10 this is entry 2; an entry outside the last build
  // selects the first line instead.
  int entry = s.currentPage - s.headerViewTop;
  int32_t start = 0;
  if (s.headerViewTop >= 0 && entry >= 0 && entry < s.headerEntryCount) {
    start = s.headerEntryStart[entry];
  }
  // The starts belong to the last build, so they are capped in case the text is now shorter.
  start = std::min<int32_t>(start, static_cast<int32_t>(list.Text().size()));
  size_t end = list.Text().find(u"\r\n", static_cast<size_t>(start));
  if (end == std::u16string::npos) end = list.Text().size();
  list.SelStart = start;
  list.SelLength = static_cast<int32_t>(end) - start;
}

// Reads the controls, not the state, so it reports what UpdatePageInfo last set.
std::u16string SpokenPageInfo(const FrmArticle& w) {
  std::u16string spoken = u"ページ " + w.lblPageInfo.Caption;
  if (w.imgClip.Visible) spoken += u"、クリップ付き";
  if (w.ImgCheck.Visible) spoken += u"、検索に一致";
  return spoken;
}

}  // namespace bextu
