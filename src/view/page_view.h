// The page view: showing a page, the page number and the clip indicators.
#pragma once

#include <cstdint>
#include <string>

namespace bextu {

struct AppState;

// Puts the page at `position` into the text box Article; -1 when it could not be fetched.
[[nodiscard]] int16_t ShowPage(AppState& s, int16_t position);

// Puts the page buffer's text, just fetched, into Article (raising its Change). It is handed over
// and the buffer left empty, so that a long page's text is held once, in edit mode too: whatever
// reads the buffer then fetches its page first. The box's revision then is `shownRevision`.
void ShowFetchedText(AppState& s);

// Refreshes the page number, the clip indicators and, in the header list, the highlight.
void UpdatePageInfo(AppState& s);

class FrmArticle;
// What a screen reader says of the page information: the page number and the indicators shown.
std::u16string SpokenPageInfo(const FrmArticle& w);

}  // namespace bextu
