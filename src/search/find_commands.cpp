// The Find menu's search entries: opening the find dialog, find next and find previous.
#include <memory>

#include "search/find_article.h"
#include "search/frm_find.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/menu_entries.h"

namespace bextu {
namespace {

// Fills the dialog from the selection and the search settings and shows it; it stays loaded.
void ShowFindDialog(AppState& s) {
  FrmArticle& w = s.frmArticle;
  if (!s.frmFind) s.frmFind = std::make_unique<FrmFind>(s);
  FrmFind& form = *s.frmFind;
  EnsureLoaded(form);
  const TextBox& shown = s.displayMode == DisplayMode::HeaderList ? w.txtTitle : w.Article;
  std::u16string selected = shown.SelText();
  if (!selected.empty()) form.cmbFindString.SetText(std::move(selected));
  if (s.findMode >= FindMode::Header && s.findMode <= FindMode::Whole) {
    form.SelectFindMode(static_cast<int16_t>(static_cast<int16_t>(s.findMode) -
                                             static_cast<int16_t>(FindMode::Header)));
  }
  if (s.findClip == -1) {
    form.chkFindClip.Value = 1;
    form.chkFindClip_Click();
  }
  s.platform.ShowModal(form);
  // Closed by its close box: unloaded, so the next opening starts with an empty history.
  if (!form.Loaded) s.frmFind.reset();
}

}  // namespace

void RunFindEntry(AppState& s, int16_t index) {
  if (s.pageCount < 1) return;
  switch (index) {
    case FindEntry::Find:
      ShowFindDialog(s);
      break;
    case FindEntry::FindNext:
      if (!s.findText.empty()) FindArticle(s, FindScan::Forward);
      break;
    case FindEntry::FindPrevious:
      if (!s.findText.empty()) FindArticle(s, FindScan::Backward);
      break;
    default:
      break;
  }
}

}  // namespace bextu
