#include "search/find_article.h"

#include <algorithm>
#include <string_view>

#include "edit/commit_edit.h"
#include "navigation/display_switch.h"
#include "paging/page_store.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/kept_doc_state.h"
#include "view/page_view.h"

namespace bextu {
namespace {

constexpr size_t kNoHit = std::u16string_view::npos;

// The offset of the hit of findText in the page now in the page buffer, or kNoHit. The header is
// searched alone and the body from the first character after it, so that no hit spans the two.
size_t HitInPage(AppState& s) {
  const std::u16string& text = s.articleText;
  const size_t headerUnits =
      std::min(static_cast<size_t>(std::max<int16_t>(s.headerLength, 0)) / 2, text.size());
  s.headerText.assign(text, 0, headerUnits);
  const std::u16string_view find = s.findText;
  if (s.findMode == FindMode::Header || s.findMode == FindMode::Whole) {
    const size_t hit = std::u16string_view(s.headerText).find(find);
    if (hit != kNoHit) return hit;
  }
  if (s.findMode == FindMode::Body || s.findMode == FindMode::Whole) {
    return std::u16string_view(text).find(find, headerUnits);
  }
  return kNoHit;
}

// Gives the page in the page buffer, at `position`, the mark of a search hit.
void ClipHit(AppState& s, int16_t position) {
  if (s.clipFlag == ClipMark::None) ++s.clipCount;
  s.clipFlag = ClipMark::Found;
  (void)StoreClipFlag(s, position);  // the page just fetched
}

struct Hit {
  int16_t page = -1;
  size_t offset = kNoHit;
  int32_t pages = 0;  // pages with a hit
};

Hit Scan(AppState& s, int16_t mode) {
  Hit hit;
  const bool clip = mode == FindScan::All || s.findClip == -1;
  const int step = mode == FindScan::Backward ? -1 : 1;
  int p = mode == FindScan::All ? 0 : s.currentPage + step;
  for (; p >= 0 && p <= s.lastPage; p += step) {
    int16_t position = static_cast<int16_t>(p);
    FetchKnownPage(s, position);
    const size_t offset = HitInPage(s);
    if (offset == kNoHit) continue;
    if (clip) ClipHit(s, position);
    ++hit.pages;
    if (hit.page < 0) {
      hit.page = position;
      hit.offset = offset;
    }
    if (mode != FindScan::All) break;
  }
  return hit;
}

}  // namespace

void FindArticle(AppState& s, int16_t mode) {
  FrmArticle& w = s.frmArticle;
  w.SetMousePointer(MousePointer::Hourglass);
  const KeptDocState kept(s);
  CommitEdit(s);
  const Hit hit = Scan(s, mode);
  if (hit.page >= 0) {
    if (mode == FindScan::All) {
      s.platform.MessageBox(DecimalText(hit.pages) +
                                u"件のｱｰﾃｨｸﾙがﾋｯﾄしました。\nﾋｯﾄしたﾍﾟｰｼﾞにはｸﾘｯﾌﾟをつけました。",
                            Buttons::Ok, Icon::Information, u"bexTU");
    }
    s.currentPage = hit.page;
    (void)ShowPage(s, s.currentPage);  // the hit page, just fetched
    w.Article.SelStart = static_cast<int32_t>(hit.offset);
    w.Article.SelLength = static_cast<int32_t>(s.findText.size());
    if (s.displayMode == DisplayMode::HeaderList) {
      SwitchToArticleView(s);
      UpdatePageInfo(s);
    }
    UpdatePageInfo(s);
  } else {
    s.platform.MessageBox(u"検索文字列を含んだｱｰﾃｨｸﾙは見つかりません。", Buttons::Ok,
                          Icon::Information, u"bexTU");
  }
  w.SetMousePointer(MousePointer::Default);
}

}  // namespace bextu
