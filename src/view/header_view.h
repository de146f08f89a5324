// The header list: the headers of a group of ten pages in the text box txtTitle.
#pragma once

#include <cstdint>

namespace bextu {

struct AppState;

// Lists the headers of the pages from `start` (up to ten) in txtTitle; -1 when nothing was built.
int16_t BuildHeaderView(AppState& s, int16_t start);

// Writes back a pending edit and shows the header list of the current page's group.
void SwitchToHeaderView(AppState& s);

// Shows the article again in place of the header list.
void SwitchToArticleView(AppState& s);

}  // namespace bextu
