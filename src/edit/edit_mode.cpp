// The edit switch and the protection of the article while editing is off.
#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/menu_entries.h"

namespace bextu {

void FrmArticle::mnuOptChgMode_Click(int16_t index) {
  if (index == EditModeEntry::On) s_.editEnabled = -1;
  if (index == EditModeEntry::Off) s_.editEnabled = 0;
  Article.Locked = s_.editEnabled != -1;
}

void FrmArticle::Form_KeyPress(char16_t& key) {
  if (s_.editEnabled == 0 || s_.displayMode == DisplayMode::HeaderList) key = 0;
}

}  // namespace bextu
