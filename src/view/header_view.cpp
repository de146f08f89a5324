/*
 * Builds one text from the headers of up to ten consecutive pages and records where each entry
 * starts. Every page goes through FetchPage and is read from the shared page buffer, so the buffer
 * no longer holds the page it held before. UpdatePageInfo later uses the recorded starts to select
 * the current page's entry.
 */
#include "view/header_view.h"

#include <algorithm>
#include <array>
#include <string>

#include "paging/page_store.h"
#include "platform/text.h"
#include "state/app_state.h"

namespace bextu {
namespace {

constexpr int64_t kHeaderListByteLimit = 31999;
constexpr std::u16string_view kSizeOver = u"●●●－Size Over !";
constexpr std::u16string_view kLineEnd = u"\r\n";

bool EndsWithLineEnd(const std::u16string& text) {
  return text.size() >= kLineEnd.size() && text.ends_with(kLineEnd);
}

}  // namespace

int16_t BuildHeaderView(AppState& s, int16_t start) {
  if (start < 0) return -1;
  std::u16string list;
  std::array<int32_t, 10> entryStart{};
  int16_t entries = 0;
  // With start 10 and lastPage 12 this lists pages 10 to 12; a start beyond lastPage gives an
  // empty list and still returns 0.
  const int last = std::min<int>(start + 9, s.lastPage);
  for (int p = start; p <= last; ++p) {
    int16_t position = static_cast<int16_t>(p);
    if (FetchPage(s, position) != 0) return -1;
    if (ByteLength(list) + s.headerLength > kHeaderListByteLimit) {
      list += kSizeOver;
      break;
    }
    entryStart[entries++] = static_cast<int32_t>(list.size());
    list += u"●Page No. " + DecimalText(p + 1) + u"\r\n";
    // headerLength counts bytes and substr counts two-byte units, so 120 bytes take the first 60
    // units.
    list += std::u16string_view(s.articleText).substr(0, static_cast<size_t>(s.headerLength / 2));
    if (!EndsWithLineEnd(list)) list += kLineEnd;
  }
  // Stored only after the loop, so a failed fetch leaves the old starts matching the text still
  // shown.
  s.headerEntryStart = entryStart;
  s.headerEntryCount = entries;
  s.frmArticle.txtTitle.SetText(std::move(list));
  return 0;
}

}  // namespace bextu
