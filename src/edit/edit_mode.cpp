// The protection of the article while editing is off (the switch is the Options menu's): typed
// characters are dropped, and so are they in the header list.
#include "state/app_state.h"
#include "state/frm_article.h"

namespace bextu {

void FrmArticle::Form_KeyPress(char16_t& key) {
  if (s_.editEnabled == 0 || s_.displayMode == DisplayMode::HeaderList) key = 0;
}

}  // namespace bextu
