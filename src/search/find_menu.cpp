// The Find menu: captions, availability when it drops down, its entries (the search here, the
// moves of navigation/find_moves.h) and its key Ctrl+F.
#include "search/find_menu.h"

#include <memory>

#include "navigation/find_moves.h"
#include "search/find_article.h"
#include "search/frm_find.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/kept_doc_state.h"
#include "state/menu_captions.h"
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

// The search entries: the find dialog, find next and find previous.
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

}  // namespace

void BuildFindMenu(FrmArticle& w) {
  w.mnuFind.Caption = u"検索(&S)";
  SetCaptions(w.mnuFindArray, {u"検索(&F)", u"次検索(&N)", u"前検索(&B)", u"-", u"ﾍﾟｰｼﾞｼﾞｬﾝﾌﾟ(&J)",
                               u"最初のﾍﾟｰｼﾞへ(&P)", u"最後のﾍﾟｰｼﾞへ(&L)", u"-",
                               u"ｸﾘｯﾌﾟを全部はずす(&R)", u"全ﾍﾟｰｼﾞにｸﾘｯﾌﾟをつける(&A)"});
  w.mnuFindArray[FindEntry::Find].Shortcut = u"Ctrl+F";
}

int16_t FindMenuKeyEntry(int16_t keyCode, int16_t shift) {
  const int16_t mods = shift & (Key::ShiftMask | Key::CtrlMask | Key::AltMask);
  return mods == Key::CtrlMask && keyCode == 'F' ? FindEntry::Find : int16_t{-1};
}

void FrmArticle::mnuFind_Click() {
  const bool pages = s_.pageCount > 0;
  using namespace FindEntry;
  for (int i :
       {Find, FindNext, FindPrevious, PageJump, FirstPage, LastPage, RemoveAllClips, ClipAll}) {
    mnuFindArray[i].Enabled = pages;
  }
  if (s_.displayMode == DisplayMode::HeaderList) {
    mnuFindArray[FirstPage].Enabled = false;
    mnuFindArray[LastPage].Enabled = false;
  }
  if (s_.findText.empty()) {
    mnuFindArray[FindNext].Enabled = false;
    mnuFindArray[FindPrevious].Enabled = false;
  }
  if (s_.clipCount == 0) mnuFindArray[RemoveAllClips].Enabled = false;
}

void FrmArticle::mnuFindArray_Click(int16_t index) {
  const KeptDocState kept(s_);
  if (index <= FindEntry::FindPrevious) {
    RunFindEntry(s_, index);
  } else {
    RunFindMove(s_, index);
  }
}

}  // namespace bextu
