#include "search/find_article.h"

#include <algorithm>
#include <string_view>

#include "edit/commit_edit.h"
#include "navigation/display_switch.h"
#include "paging/page_store.h"
#include "platform/text.h"
#include "search/pattern.h"
#include "state/app_state.h"
#include "state/failure_box.h"
#include "state/frm_article.h"
#include "state/kept_doc_state.h"
#include "view/page_view.h"

namespace bextu {
namespace {

using Clock = std::chrono::steady_clock;
using Result = PatternMatch::Result;

// What a whole search by pattern may take before it stops with the pages found so far.
constexpr Clock::duration kPatternBudget = std::chrono::seconds(5);

// The hit in the page now in the page buffer. The header is searched alone and the body from the
// first character after it, so that no hit spans the two; the offset counts from the page's start.
// A part that is empty is not searched: a pattern that matches nothing does not hit a page there.
PatternMatch HitInPage(AppState& s, Pattern& pattern) {
  const std::u16string& text = s.articleText;
  const size_t headerUnits =
      std::min(static_cast<size_t>(std::max<int16_t>(s.headerLength, 0)) / 2, text.size());
  s.headerText.assign(text, 0, headerUnits);
  if (headerUnits > 0 && (s.findMode == FindMode::Header || s.findMode == FindMode::Whole)) {
    const PatternMatch hit = pattern.Find(s.headerText);
    if (hit.result != Result::None) return hit;
  }
  if (headerUnits < text.size() &&
      (s.findMode == FindMode::Body || s.findMode == FindMode::Whole)) {
    PatternMatch hit = pattern.Find(std::u16string_view(text).substr(headerUnits));
    hit.offset += headerUnits;
    return hit;
  }
  return {};
}

// Gives the page in the page buffer, at `position`, the mark of a search hit.
void ClipHit(AppState& s, int16_t position) {
  if (s.clipFlag == ClipMark::None) ++s.clipCount;
  s.clipFlag = ClipMark::Found;
  (void)StoreClipFlag(s, position);  // the page just fetched
}

struct Hit {
  int16_t page = -1;
  size_t offset = 0;
  size_t length = 0;
  int32_t pages = 0;       // pages with a hit
  int16_t stoppedAt = -1;  // the page at which a pattern's limit or the time ran out
};

// Tests the pages in the scan order of `mode`. A regular expression's scan stops at `deadline`.
Hit Scan(AppState& s, int16_t mode, Pattern& pattern, bool timed, Clock::time_point deadline) {
  Hit hit;
  const bool clip = mode == FindScan::All || s.findClip == -1;
  const int step = mode == FindScan::Backward ? -1 : 1;
  int p = mode == FindScan::All ? 0 : s.currentPage + step;
  for (; p >= 0 && p <= s.lastPage; p += step) {
    int16_t position = static_cast<int16_t>(p);
    FetchKnownPage(s, position);
    const PatternMatch match = HitInPage(s, pattern);
    if (match.result == Result::Stopped) {
      hit.stoppedAt = position;
      break;
    }
    if (match.result == Result::Found) {
      if (clip) ClipHit(s, position);
      ++hit.pages;
      if (hit.page < 0) {
        hit.page = position;
        hit.offset = match.offset;
        hit.length = match.length;
      }
      if (mode != FindScan::All) break;
    }
    const int next = p + step;
    if (timed && next >= 0 && next <= s.lastPage && Clock::now() >= deadline) {
      hit.stoppedAt = position;
      break;
    }
  }
  return hit;
}

}  // namespace

void FindArticle(AppState& s, int16_t mode) {
  FindArticleUntil(s, mode, Clock::now() + kPatternBudget);
}

void FindArticleUntil(AppState& s, int16_t mode, Clock::time_point deadline) {
  const bool regex = s.findRegex == -1;
  Pattern pattern(s.findText, regex ? Pattern::Kind::Regex : Pattern::Kind::Literal);
  if (!pattern.ok()) {
    ShowFailure(s, PatternErrorText(pattern.error()));
    return;
  }
  FrmArticle& w = s.frmArticle;
  w.SetMousePointer(MousePointer::Hourglass);
  const KeptDocState kept(s);
  CommitEdit(s);
  const Hit hit = Scan(s, mode, pattern, regex, deadline);
  if (hit.stoppedAt >= 0) {
    ShowFailure(s, u"正規表現の照合に手間がかかりすぎるため、" + DecimalText(hit.stoppedAt + 1) +
                       u"ﾍﾟｰｼﾞ目で検索を打ち切りました。");
  }
  if (hit.page >= 0) {
    if (mode == FindScan::All) {
      s.platform.MessageBox(DecimalText(hit.pages) +
                                u"件のｱｰﾃｨｸﾙがﾋｯﾄしました。\nﾋｯﾄしたﾍﾟｰｼﾞにはｸﾘｯﾌﾟをつけました。",
                            Buttons::Ok, Icon::Information, u"bexTU");
    }
    s.currentPage = hit.page;
    (void)ShowPage(s, s.currentPage);  // the hit page, just fetched
    w.Article.SelStart = static_cast<int32_t>(hit.offset);
    w.Article.SelLength = static_cast<int32_t>(hit.length);
    if (s.displayMode == DisplayMode::HeaderList) {
      SwitchToArticleView(s);
      UpdatePageInfo(s);
    }
    UpdatePageInfo(s);
  } else if (hit.stoppedAt < 0) {
    s.platform.MessageBox(u"検索文字列を含んだｱｰﾃｨｸﾙは見つかりません。", Buttons::Ok,
                          Icon::Information, u"bexTU");
  }
  w.SetMousePointer(MousePointer::Default);
}

}  // namespace bextu
