/*
 * Swaps which of two boxes is visible and keeps displayMode in step with it.
 */
#include "navigation/display_switch.h"

#include "edit/commit_edit.h"
#include "state/app_state.h"
#include "view/header_view.h"

namespace bextu {

void SwitchToHeaderView(AppState& s) {
  // Must come first: re-paging an edit can change the pages the list is built from.
  CommitEdit(s);
  // currentPage 37 gives 37 - 7 = 30.
  s.headerViewTop = static_cast<int16_t>(s.currentPage - s.currentPage % 10);
  (void)BuildHeaderView(s, s.headerViewTop);  // the group of the current page
  s.frmArticle.Article.Visible = false;
  s.frmArticle.txtTitle.Visible = true;
  s.displayMode = DisplayMode::HeaderList;
}

void SwitchToArticleView(AppState& s) {
  s.frmArticle.Article.Visible = true;
  s.frmArticle.txtTitle.Visible = false;
  s.displayMode = DisplayMode::Article;
}

}  // namespace bextu
