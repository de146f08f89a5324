/*
 * Lays out the find dialog and turns its controls into the search settings in AppState that
 * FindArticle reads. The scope buttons and the clip box write their setting when clicked, while
 * the search string and its regular-expression flag are taken over only when a search button is
 * pressed. The history is two parallel lists, the combo box's strings and historyRegex_, which
 * must grow and shrink together.
 */
#include "search/frm_find.h"

#include "search/find_article.h"
#include "search/pattern.h"
#include "state/app_state.h"
#include "state/failure_box.h"

namespace bextu {
namespace {

constexpr size_t kHistoryKept = 11;  // entries the history holds at most after a search
constexpr std::u16string_view kClipHits = u"ﾋｯﾄしたﾍﾟｰｼﾞにｸﾘｯﾌﾟをつける";

}  // namespace

FrmFind::FrmFind(AppState& s) : s_(s) {
  Caption = u"bexTU:検索";
  Width = 4935;
  Height = 5970;
  // The inner area of a fixed dialog of that size, without the frame and the title bar.
  ScaleWidth = 4845;
  ScaleHeight = 5550;

  lblFindString.Caption = u"検索文字列";
  lblFindString.AutoSize = true;
  lblFindString.Move(240, 120);
  cmbFindString.Move(240, 360, 4365, 300);
  chkRegex.Caption = u"正規表現(&R)";
  chkRegex.Move(240, 720, 4365, 300);

  // Each frame is as wide as the search string; the controls in it are placed within it.
  fraFindMode.Move(240, 1140, 4365, 1215);
  optFindMode[2].Caption = u"ｱｰﾃｨｸﾙ全文から検索";
  optFindMode[2].Value = true;
  optFindMode[0].Caption = u"ｱｰﾃｨｸﾙのﾍｯﾀﾞｰのみ検索";
  optFindMode[1].Caption = u"ｱｰﾃｨｸﾙのﾍｯﾀﾞｰを除いて検索";
  int32_t top = 180;
  // Screen order differs from index order: whole article at 180, header at 540, body at 900. The
  // indexes stay tied to the FindMode values.
  for (int i : {2, 0, 1}) {
    optFindMode[i].Move(240, top, 3855, 300);
    top += 360;
  }

  frmFind1.Move(240, 2460, 4365, 1215);
  chkFindClip.Caption = std::u16string(kClipHits);
  chkFindClip.Move(240, 180, 3855, 300);
  cmdFind[FindButton::Next].Caption = u"次を検索(&N)";
  cmdFind[FindButton::Next].Default = true;
  cmdFind[FindButton::Next].Move(240, 600, 1815, 435);
  cmdFind[FindButton::Previous].Caption = u"前を検索(&P)";
  cmdFind[FindButton::Previous].Move(2280, 600, 1815, 435);

  frmFind2.Move(240, 3780, 4365, 1215);
  ChkDummyFindMode.Caption = std::u16string(kClipHits);
  // Checked and disabled because an all-pages scan clips its hits whatever findClip says.
  ChkDummyFindMode.Value = 1;
  ChkDummyFindMode.Enabled = false;
  ChkDummyFindMode.Move(240, 180, 3855, 300);
  cmdFind[FindButton::All].Caption = u"全件検索(&A)";
  cmdFind[FindButton::All].Move(2280, 600, 1815, 435);

  cmdFind[FindButton::Cancel].Caption = u"ｷｬﾝｾﾙ(&C)";
  cmdFind[FindButton::Cancel].Cancel = true;
  cmdFind[FindButton::Cancel].Move(2790, 5100, 1815, 375);
}

void FrmFind::Form_Load() {
  OpenOver(s_.frmArticle);
}

void FrmFind::Form_Activate() {
  SetFocus(cmbFindString);
}

void FrmFind::Form_QueryUnload() {
  Hide();
  // Tells the opener to destroy the form; the other ways of closing only hide it, which keeps the
  // history.
  Loaded = false;
}

void FrmFind::cmbFindString_Click() {
  if (cmbFindString.ListIndex < 0) return;
  chkRegex.Value = EntryRegex(static_cast<size_t>(cmbFindString.ListIndex)) == -1 ? 1 : 0;
}

int16_t FrmFind::EntryRegex(size_t index) const {
  return index < historyRegex_.size() ? historyRegex_[index] : 0;
}

void FrmFind::SelectFindMode(int16_t index) {
  // The values must be set before the handler runs, since it ignores a button that is not
  // selected.
  for (size_t i = 0; i < optFindMode.size(); ++i)
    optFindMode[i].Value = i == static_cast<size_t>(index);
  optFindMode_Click(index);
}

void FrmFind::optFindMode_Click(int16_t index) {
  if (optFindMode[static_cast<size_t>(index)].Value) {
    s_.findMode = static_cast<FindMode>(static_cast<int16_t>(FindMode::Header) + index);
  }
}

void FrmFind::chkFindClip_Click() {
  s_.findClip = chkFindClip.Value == 1 ? -1 : 0;
}

void FrmFind::cmdFind_Click(int16_t index) {
  if (index == FindButton::Cancel) {
    Hide();
    return;
  }
  s_.findText = cmbFindString.Text();
  s_.findRegex = chkRegex.Value == 1 ? -1 : 0;
  if (s_.findText.empty()) {
    ShowFailure(s_, u"検索文字列が指定されていません。");
    return;
  }
  // Compiled here first so that a faulty expression leaves the dialog open and stays out of the
  // history.
  if (s_.findRegex == -1) {
    const Pattern pattern(s_.findText);
    if (!pattern.ok()) {
      ShowFailure(s_, PatternErrorText(pattern.error()));
      return;
    }
  }
  std::vector<std::u16string>& history = cmbFindString.List;
  const size_t n = history.size();
  historyRegex_.resize(n);  // an entry put into the list from outside has no flag
  bool known = false;
  for (size_t i = 0; i < n && !known; ++i)
    known = history[i] == s_.findText && historyRegex_[i] == s_.findRegex;
  if (!known) {
    history.push_back(s_.findText);
    historyRegex_.push_back(s_.findRegex);
  }
  // n is the count before the push: with 11 entries, a new one makes 12 and dropping the oldest
  // gives 11 again. ListIndex moves down to stay on its entry, and 0 becomes -1, none chosen.
  if (n >= kHistoryKept) {
    history.erase(history.begin());
    historyRegex_.erase(historyRegex_.begin());
    if (cmbFindString.ListIndex >= 0) --cmbFindString.ListIndex;
  }
  Hide();
  // The button indexes 0 to 2 equal FindScan's Forward, Backward and All, so the index serves as
  // the mode.
  FindArticle(s_, index);
}

}  // namespace bextu
