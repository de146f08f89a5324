#include "qt/dialogs.h"

#include "qt/find_dialog.h"
#include "qt/page_jump_dialog.h"
#include "qt/read_log_dialog.h"
#include "qt/skin.h"
#include "state/frm_find.h"
#include "state/frm_page_jump.h"
#include "state/frm_read_log.h"

namespace bextu {

void RegisterDialogs(Skin& skin) {
  skin.registerDialog<FrmFind, FindDialog>();
  skin.registerDialog<FrmPageJump, PageJumpDialog>();
  skin.registerDialog<FrmReadLog, ReadLogDialog>();
}

}  // namespace bextu
