// The main window's menu tree: captions with their access keys, separators and shortcut keys.
#include <cstddef>
#include <string_view>

#include "state/frm_article.h"
#include "state/menu_entries.h"
#include "state/up_calls.h"

namespace bextu {
namespace {

// N is deduced from both the menu array and the caption list, so a list with one caption too many
// or too few does not compile.
template <std::size_t N>
void SetCaptions(std::array<MenuItem, N>& items, const std::u16string_view (&captions)[N]) {
  for (std::size_t i = 0; i < N; ++i) items[i].Caption = captions[i];
}

}  // namespace

// Captions are given by position, and that position is the index the click handlers get. A "-"
// entry holds a place like the others: in the File menu the print entry is 6 because the separator
// before it is 5. A reordered list needs the entry constants changed with it.
void BuildMenuTree(FrmArticle& w) {
  w.mnuFile.Caption = u"ﾌｧｲﾙ(&F)";
  SetCaptions(w.mnuFileArray, {u"開く(&O)", u"上書き保存(&S)", u"名前を付けて保存(&N)",
                               u"ｸﾘｯﾌﾟをつけたﾍﾟｰｼﾞを追加保存(&C)", u"読み込み(&R)", u"-",
                               u"印刷(&P)", u"-", u"終了(&X)"});
  // Sets the label; the key itself is matched in Lookup, so a changed shortcut has to be changed
  // there as well.
  w.mnuFileArray[FileEntry::Open].Shortcut = u"Ctrl+O";
  w.mnuFileArray[FileEntry::Save].Shortcut = u"Ctrl+S";
  w.mnuFileArray[FileEntry::Print].Shortcut = u"Ctrl+P";
  w.mnuFileArray[FileEntry::Exit].Shortcut = u"Ctrl+Q";

  w.mnuEdit.Caption = u"編集(&E)";
  SetCaptions(w.mnuEditArray, {u"返信用複写(&E)", u"-", u"切り取り(&T)", u"複写(&C)",
                               u"貼り付け(&P)", u"削除(&D)", u"-", u"ｱｰﾃｨｸﾙ切り取り(&R)",
                               u"ｱｰﾃｨｸﾙ複写(&W)", u"ｱｰﾃｨｸﾙ貼り付け(&I)", u"ｱｰﾃｨｸﾙ削除(&Z)"});
  // These keys are independent of the access letters in the captions: Cut is T in the open menu
  // but Ctrl+X outside it.
  w.mnuEditArray[EditEntry::CopyForReply].Shortcut = u"Ctrl+E";
  w.mnuEditArray[EditEntry::Cut].Shortcut = u"Ctrl+X";
  w.mnuEditArray[EditEntry::Copy].Shortcut = u"Ctrl+C";
  w.mnuEditArray[EditEntry::Paste].Shortcut = u"Ctrl+V";
  w.mnuEditArray[EditEntry::Delete].Shortcut = u"Ctrl+Y";

  w.mnuFind.Caption = u"検索(&S)";
  SetCaptions(w.mnuFindArray, {u"検索(&F)", u"次検索(&N)", u"前検索(&B)", u"-", u"ﾍﾟｰｼﾞｼﾞｬﾝﾌﾟ(&J)",
                               u"最初のﾍﾟｰｼﾞへ(&P)", u"最後のﾍﾟｰｼﾞへ(&L)", u"-",
                               u"ｸﾘｯﾌﾟを全部はずす(&R)", u"全ﾍﾟｰｼﾞにｸﾘｯﾌﾟをつける(&A)"});
  w.mnuFindArray[FindEntry::Find].Shortcut = u"Ctrl+F";

  w.mnuDisp.Caption = u"表示(&D)";
  w.mnuDispChg.Caption = u"変更(&C)";
  SetCaptions(w.mnuDispArray, {u"ｱｰﾃｨｸﾙ表示(&A)", u"ｱｰﾃｨｸﾙﾍｯﾀﾞ表示(&H)"});

  w.mnuOpt.Caption = u"ｵﾌﾟｼｮﾝ(&O)";
  SetCaptions(w.mnuOptArray, {u"ﾈｯﾄ選択(&M)", u"-", u"編集機能(&E)", u"-", u"環境設定(&S)"});
  // Stands in until mnuOpt_Click writes the numbered net names at each drop-down.
  for (MenuItem& net : w.mnuOptModeArray) net.Caption = u"(non)";
  SetCaptions(w.mnuOptChgMode, {u"有効(&T)", u"無効(&F)"});

  w.mnuHelp.Caption = u"ﾍﾙﾌﾟ(&H)";
  SetCaptions(w.mnuHelpArray, {u"目次(&C)", u"-", u"Information(&I)"});
  w.mnuHelpArray[HelpEntry::Contents].Shortcut = u"F1";
}

}  // namespace bextu
