// A page's stored bytes gathered into one string, for tests that compare them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paging/page_store.h"
#include "state/app_state.h"

namespace bextu {

// Appends the stored bytes of the page at `position` to `bytes`, and the sizes of the pieces they
// came in to `pieces` when given; what ReadPageBytes returns.
[[nodiscard]] inline int PageBytes(AppState& s, int16_t position, std::string& bytes,
                                   std::vector<size_t>* pieces = nullptr) {
  return ReadPageBytes(s, position, [&](std::string_view piece) {
    bytes.append(piece);
    if (pieces) pieces->push_back(piece.size());
    return 0;
  });
}

}  // namespace bextu
