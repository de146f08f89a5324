// The Options menu's entries that are not submenus: "環境設定(&S)" opens the environment dialog.
#include "settings/frm_env.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/menu_entries.h"

namespace bextu {

void FrmArticle::mnuOptArray_Click(int16_t index) {
  if (index != OptEntry::Environment) return;
  FrmEnv form(s_);
  EnsureLoaded(form);
  s_.platform.ShowModal(form);
}

}  // namespace bextu
