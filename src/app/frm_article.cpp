// The main window's events that reach above the window's own state: its first load, getting the
// focus with a log waiting (followed when the command line asked), and closing.
#include "state/frm_article.h"
#include "app/journal_offer.h"
#include "files/quit_program.h"
#include "navigation/log_following.h"
#include "paging/document.h"
#include "state/app_state.h"
#include "state/frm_read_log.h"
#include "view/log_paging.h"
#include "view/page_view.h"

namespace bextu {

void FrmArticle::Form_Load() {
  UpdateCaption(s_);
  UpdatePageInfo(s_);
}

void FrmArticle::Form_GotFocus() {
  OfferJournals(s_);
  if (s_.docState != DocState::None || s_.pendingDir.empty() || s_.pendingName.empty()) return;
  if (s_.frmReadLog && s_.frmReadLog->Visible) return;
  ShowReadLog(s_);
  if (s_.followAtStart) {
    s_.followAtStart = false;
    if (s_.docState != DocState::None) (void)StartFollowing(s_);  // a failure has been told
  }
}

void FrmArticle::Form_Unload() {
  ExitProgram(s_);
}

}  // namespace bextu
