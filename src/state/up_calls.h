// The calls that a lower layer makes into a higher one. Each is declared here, below every caller,
// and defined in the folder named beside it; docs/architecture.md lists them.
#pragma once

#include <cstdint>

namespace bextu {

struct AppState;

// Removes the page file, saves the window geometry if so set, closes help and ends the program,
// without asking about the document (the user's exit asks first: ExitProgram).
// Defined in files/quit_program.cpp; the page store calls it after a page-file failure.
[[noreturn]] void QuitProgram(AppState& s);

// Puts the page at `position` into the text box Article; -1 when it could not be fetched.
// Defined in view/page_view.cpp; the pager calls it to show the first page of a paged log.
[[nodiscard]] int16_t ShowPage(AppState& s, int16_t position);

// Refreshes the page number, the clip indicators and, in the header list, the highlight.
// Defined in view/page_view.cpp; the pager calls it after paging and after a discarded read.
void UpdatePageInfo(AppState& s);

}  // namespace bextu
