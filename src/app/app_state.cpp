/*
 * Builds the program's shared state: platform first, since the main window's constructor reads it,
 * and pageOrder as identity.
 */
#include "app/app_state.h"

#include "app/frm_title.h"
#include "paging/frm_read_log.h"
#include "view/frm_page_jump.h"

namespace bextu {

AppState::AppState(Platform& p) : platform(p), frmArticle(*this) {
  for (int i = 0; i < kMaxPages; ++i) pageOrder[i] = static_cast<int16_t>(i);
}

AppState::~AppState() = default;

}  // namespace bextu
