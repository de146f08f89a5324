// The Options menu's entries that are not submenus: "環境設定(&S)" opens the environment dialog.
#include <memory>

#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/frm_env.h"
#include "state/menu_entries.h"

namespace bextu {

void FrmArticle::mnuOptArray_Click(int16_t index) {
  if (index != OptEntry::Environment) return;
  s_.frmEnv = std::make_unique<FrmEnv>(s_);
  EnsureLoaded(*s_.frmEnv);
  s_.platform.ShowModal(*s_.frmEnv);
  s_.frmEnv.reset();
}

}  // namespace bextu
