// Writing the shown article back: re-paging an edited text, or storing a changed clip mark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bextu {

struct AppState;

// The line of `text` that starts at the 1-based byte `position`, without its CR LF; `position`
// moves past the line end. Past the end of the text: an empty line, `position` unchanged.
std::u16string NextLine(std::u16string_view text, int32_t& position);

// Writes back a pending edit of the shown article (re-paged, so it may become several pages or
// none) or its changed clip mark, then shows the current page again after an edit.
void CommitEdit(AppState& s);

}  // namespace bextu
