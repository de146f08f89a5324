#include "edit/commit_edit.h"

#include <algorithm>

#include "paging/page_store.h"
#include "paging/pager.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/failure_box.h"
#include "view/page_view.h"

namespace bextu {
namespace {

constexpr int32_t kLineEndBytes = 4;

// Stores the shown page's clip mark as the user left it.
void StoreClipMark(AppState& s) {
  int16_t position = s.currentPage;
  if (FetchPage(s, position) != 0) return;
  s.clipFlag = s.shownClip;
  if (StorePage(s, position) == 0) s.clipChanged = PendingChange::None;
}

// Pages `text` after `q` with `mark` on every page it makes; false when a page could not be
// added. Pages committed before a failure stay. A first line over the page limits begins the
// first page: the text is a page's, whose place no empty page may take.
[[nodiscard]] bool RepageText(AppState& s, std::u16string_view text, int16_t& q, ClipMark mark) {
  StartPage(s);
  s.clipFlag = mark;
  const int32_t bytes = static_cast<int32_t>(ByteLength(text));
  LineFeeder feeder(s, EmptyFirstPage::Skipped);
  int32_t position = 1;
  while (position <= bytes) {
    std::u16string line = NextLine(text, position);
    if (feeder.Feed(q, line) != 0) return false;
  }
  if (!s.headerText.empty() || !s.articleText.empty()) {
    s.clipFlag = mark;
    if (CommitPage(s, q) != 0) return false;
  }
  return true;
}

}  // namespace

std::u16string NextLine(std::u16string_view text, int32_t& position) {
  const int32_t bytes = static_cast<int32_t>(ByteLength(text));
  if (position > bytes) return {};
  const size_t start = static_cast<size_t>(std::max(position - 1, 0) / 2);
  const size_t end = text.find(u"\r\n", start);
  if (end == std::u16string_view::npos) {
    position = bytes + 1;
    return std::u16string(text.substr(start));
  }
  position = static_cast<int32_t>(2 * end + 1) + kLineEndBytes;
  return std::u16string(text.substr(start, end - start));
}

void CommitEdit(AppState& s) {
  if (s.pageEdited != PendingChange::Unwritten && s.clipChanged != PendingChange::Unwritten) return;
  if (s.pageEdited != PendingChange::Unwritten) {
    StoreClipMark(s);
    return;
  }

  // A clip change not yet stored is stored first, so that the removal below takes the mark that
  // clipCount holds for the page.
  if (s.clipChanged == PendingChange::Unwritten) StoreClipMark(s);
  const std::u16string text = s.frmArticle.Article.Text();
  // Taken now, so that a handler run from inside the update (a timer tick while the failure
  // message is up) finds no pending edit to write back a second time.
  s.pageEdited = PendingChange::None;
  const int16_t pos = s.currentPage;
  // The pages made from a clipped article stay clipped; the removal takes the old mark out of
  // clipCount and the new pages' marks are added once they are in.
  const ClipMark mark = s.shownClip != ClipMark::None ? ClipMark::Clipped : ClipMark::None;
  bool ok = RemovePage(s, s.currentPage) == 0;
  const int16_t r = s.pageCount;
  int16_t q = s.currentPage;
  if (ok) {
    // The removal fetched the page as stored: its lines that the edit left keep their bytes.
    KeptPageHold hold(s);
    q = r == 0 ? 0 : static_cast<int16_t>(pos - 1);
    ok = RepageText(s, text, q, mark);
    if (mark != ClipMark::None) s.clipCount = static_cast<int16_t>(s.clipCount + (s.pageCount - r));
  }
  if (!ok) ShowFailure(s, u"アーティクルの更新処理に失敗しました。" + DecimalText(kStepFailed));

  if (s.currentPage < q && r > 1) ++s.currentPage;
  (void)ShowPage(
      s, s.currentPage);  // the current page exists, or the empty document shows an empty page
  UpdatePageInfo(s);
}

}  // namespace bextu
