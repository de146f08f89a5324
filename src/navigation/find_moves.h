// The Find menu's moves: page jump, first and last page, and the clip marks of all pages.
#pragma once

#include <cstdint>

namespace bextu {

struct AppState;

// Runs the Find menu entry `index` when it is one of the moves (4 to 9) and there are pages.
void RunFindMove(AppState& s, int16_t index);

}  // namespace bextu
