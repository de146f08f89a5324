// The Display menu: captions, availability when it drops down, and its entries: the article view
// or the header list, and following the log as it grows.
#include "navigation/display_menu.h"

#include "navigation/display_switch.h"
#include "navigation/log_following.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/menu_captions.h"
#include "state/menu_entries.h"
#include "view/page_view.h"

namespace bextu {

void BuildDisplayMenu(FrmArticle& w) {
  w.mnuDisp.Caption = u"表示(&D)";
  w.mnuDispChg.Caption = u"変更(&C)";
  SetCaptions(w.mnuDispArray, {u"ｱｰﾃｨｸﾙ表示(&A)", u"ｱｰﾃｨｸﾙﾍｯﾀﾞ表示(&H)"});
  w.mnuDispFollow.Caption = u"ﾌｧｲﾙの末尾を追従(&F)";
}

void FrmArticle::mnuDisp_Click() {
  mnuDispArray[DispEntry::Article].Checked = s_.displayMode == DisplayMode::Article;
  mnuDispArray[DispEntry::HeaderList].Checked = s_.displayMode != DisplayMode::Article;
  for (MenuItem& entry : mnuDispArray) entry.Enabled = s_.pageCount > 0;
  mnuDispFollow.Checked = s_.follower != nullptr;
  mnuDispFollow.Enabled = s_.docState != DocState::None;
}

void FrmArticle::mnuDispArray_Click(int16_t index) {
  // Choosing the view already shown skips the switch, so no edit is written back and no list
  // rebuilt.
  if (index == DispEntry::Article && s_.displayMode == DisplayMode::HeaderList)
    SwitchToArticleView(s_);
  if (index == DispEntry::HeaderList && s_.displayMode == DisplayMode::Article)
    SwitchToHeaderView(s_);
  // The switches leave the page info to their caller.
  UpdatePageInfo(s_);
}

void FrmArticle::mnuDispFollow_Click() {
  if (s_.follower) {
    StopFollowing(s_);
  } else {
    (void)StartFollowing(s_);  // a failure has been told the user
  }
}

}  // namespace bextu
