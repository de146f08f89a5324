#include "edit/article_commands.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <bit>
#include <cstdint>
#include <cstring>

#include "edit/commit_edit.h"
#include "paging/page_store.h"
#include "paging/pager.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/failure_box.h"
#include "view/page_view.h"

namespace bextu {
namespace {

// Whether one of the four UTF-16 units in `units` is CR or LF: a unit equal to either leaves a
// zero lane in one of the two differences, and a zero lane is the one that borrows.
bool HasLineEnd(uint64_t units) {
  constexpr uint64_t kLanes = 0x0001'0001'0001'0001;
  constexpr uint64_t kTops = 0x8000'8000'8000'8000;
  const uint64_t cr = units ^ (kLanes * u'\r');
  const uint64_t lf = units ^ (kLanes * u'\n');
  return ((((cr - kLanes) & ~cr) | ((lf - kLanes) & ~lf)) & kTops) != 0;
}

// The end of the line that starts at `start`: the first CR or LF, or the text's end. A pasted log
// is scanned whole, so several units are looked at a time: eight with SSE2, else four.
size_t EndOfLine(std::u16string_view text, size_t start) {
  size_t i = start;
#ifdef __SSE2__
  const __m128i cr = _mm_set1_epi16(u'\r');
  const __m128i lf = _mm_set1_epi16(u'\n');
  for (; i + 8 <= text.size(); i += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i ends = _mm_or_si128(_mm_cmpeq_epi16(units, cr), _mm_cmpeq_epi16(units, lf));
    if (const int mask = _mm_movemask_epi8(ends); mask != 0) {
      return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask))) / 2;
    }
  }
#endif
  for (; i + 4 <= text.size(); i += 4) {
    uint64_t units = 0;
    std::memcpy(&units, text.data() + i, sizeof units);
    if (HasLineEnd(units)) break;
  }
  for (; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') return i;
  }
  return text.size();
}

// The start of the next line after the line end at `end` (a CR LF counts as one).
size_t PastLineEnd(std::u16string_view text, size_t end) {
  if (end >= text.size()) return text.size();
  if (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') return end + 2;
  return end + 1;
}

// Feeds every line of `text` to the pager after `q` and commits what is left; false when a page
// could not be added.
[[nodiscard]] bool PageText(AppState& s, std::u16string_view text, int16_t& q) {
  LineFeeder feeder(s);
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = EndOfLine(text, start);
    if (feeder.Feed(q, text.substr(start, end - start)) != 0) return false;
    start = PastLineEnd(text, end);
  }
  if (s.headerLength != 0 || !s.articleText.empty()) {
    s.clipFlag = ClipMark::None;
    if (CommitPage(s, q) != 0) return false;
  }
  return true;
}

}  // namespace

std::u16string WithCrLf(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 32);
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = EndOfLine(text, start);
    out.append(text.substr(start, end - start));
    if (end < text.size()) out.append(u"\r\n");
    start = PastLineEnd(text, end);
  }
  return out;
}

void PasteArticle(AppState& s, std::u16string_view text) {
  s.frmArticle.SetMousePointer(MousePointer::Hourglass);
  const int16_t b = s.pageCount;
  CommitEdit(s);
  int16_t q = s.currentPage;
  StartPage(s);
  s.clipFlag = ClipMark::None;
  bool ok = false;
  {
    RecordBatch batch(s);
    ok = PageText(s, text, q);
    batch.Finish();
  }
  s.frmArticle.SetMousePointer(MousePointer::Default);
  if (!ok) ShowFailure(s, u"アーティクルの貼り付けに失敗しました。" + DecimalText(kStepFailed));
  if (s.currentPage < q && b > 1) ++s.currentPage;
  (void)ShowPage(
      s, s.currentPage);  // the current page exists, or the empty document shows an empty page
  UpdatePageInfo(s);
}

void DeleteArticle(AppState& s) {
  CommitEdit(s);
  s.frmArticle.Article.SetText(u"");
  if (RemovePage(s, s.currentPage) != 0) return;
  (void)ShowPage(s, s.currentPage);  // RemovePage left a page of the document current
  UpdatePageInfo(s);
}

}  // namespace bextu
