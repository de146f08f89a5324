// The Display menu: the article view or the header list.
#include "navigation/display_switch.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "view/header_view.h"
#include "view/page_view.h"

namespace bextu {

void FrmArticle::mnuDisp_Click() {
  mnuDispArray[0].Checked = s_.displayMode == 0;
  mnuDispArray[1].Checked = s_.displayMode != 0;
  for (MenuItem& entry : mnuDispArray) entry.Enabled = s_.pageCount > 0;
}

void FrmArticle::mnuDispArray_Click(int16_t index) {
  if (index == 0 && s_.displayMode == 1) SwitchToArticleView(s_);
  if (index == 1 && s_.displayMode == 0) SwitchToHeaderView(s_);
  UpdatePageInfo(s_);
}

}  // namespace bextu
