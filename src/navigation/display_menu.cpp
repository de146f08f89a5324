// The Display menu: captions, availability when it drops down, and its entries: the article view
// or the header list.
#include "navigation/display_menu.h"

#include "navigation/display_switch.h"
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
}

void FrmArticle::mnuDisp_Click() {
  mnuDispArray[DispEntry::Article].Checked = s_.displayMode == DisplayMode::Article;
  mnuDispArray[DispEntry::HeaderList].Checked = s_.displayMode != DisplayMode::Article;
  for (MenuItem& entry : mnuDispArray) entry.Enabled = s_.pageCount > 0;
}

void FrmArticle::mnuDispArray_Click(int16_t index) {
  if (index == DispEntry::Article && s_.displayMode == DisplayMode::HeaderList)
    SwitchToArticleView(s_);
  if (index == DispEntry::HeaderList && s_.displayMode == DisplayMode::Article)
    SwitchToHeaderView(s_);
  UpdatePageInfo(s_);
}

}  // namespace bextu
