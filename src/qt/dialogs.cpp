/*
 * Tells the skin which dialog class shows each modal form, one pair of types per call; no form or
 * dialog is built here.
 */
#include "qt/dialogs.h"

#include "navigation/frm_page_jump.h"
#include "print/frm_print.h"
#include "print/frm_printing.h"
#include "qt/env_dialog.h"
#include "qt/find_dialog.h"
#include "qt/net_env_dialog.h"
#include "qt/new_net_dialog.h"
#include "qt/page_jump_dialog.h"
#include "qt/print_dialog.h"
#include "qt/read_log_dialog.h"
#include "qt/skin.h"
#include "search/frm_find.h"
#include "settings/frm_env.h"
#include "settings/frm_net_env.h"
#include "settings/frm_new_net.h"
#include "state/frm_read_log.h"

namespace bextu {

// A new modal form needs its own line here, form type first and dialog type second, and the
// headers of both.
void RegisterDialogs(Skin& skin) {
  skin.registerDialog<FrmFind, FindDialog>();
  skin.registerDialog<FrmPageJump, PageJumpDialog>();
  skin.registerDialog<FrmReadLog, ReadLogDialog>();
  skin.registerDialog<FrmEnv, EnvDialog>();
  skin.registerDialog<FrmNetEnv, NetEnvDialog>();
  skin.registerDialog<FrmNewNet, NewNetDialog>();
  skin.registerDialog<FrmPrint, PrintDialog>();
  skin.registerDialog<FrmPrinting, PrintingDialog>();
}

}  // namespace bextu
