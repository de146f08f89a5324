/*
 * Starts the state with pageOrder as identity: slot 5 holds 5.
 */
#include "state/app_state.h"

namespace bextu {

AppState::AppState(Platform& p) : platform(p), frmArticle(*this) {
  for (int i = 0; i < kMaxPages; ++i) pageOrder[i] = static_cast<int16_t>(i);
}

AppState::~AppState() = default;

}  // namespace bextu
