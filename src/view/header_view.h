// The header list: the headers of a group of ten pages in the text box txtTitle.
#pragma once

#include <cstdint>

namespace bextu {

struct AppState;

// Lists the headers of the pages from `start` (up to ten) in txtTitle; -1 when nothing was built.
[[nodiscard]] int16_t BuildHeaderView(AppState& s, int16_t start);

}  // namespace bextu
