// The Find menu's entries: the search (entries 0 to 2) and the moves (4 to 9).
#include "navigation/find_moves.h"
#include "search/find_article.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/menu_entries.h"

namespace bextu {

void FrmArticle::mnuFindArray_Click(int16_t index) {
  // Showing pages and changing clip marks never make the document count as modified.
  const DocState docState = s_.docState;
  if (index <= FindEntry::FindPrevious) {
    RunFindEntry(s_, index);
  } else {
    RunFindMove(s_, index);
  }
  s_.docState = docState;
}

}  // namespace bextu
