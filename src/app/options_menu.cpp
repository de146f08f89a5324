// The Options menu: captions, availability when it drops down with the net list, and its entries:
// the net choice, the edit switch and "環境設定(&S)", which opens the environment dialog.
#include "app/options_menu.h"

#include <string>
#include <string_view>

#include "paging/document.h"
#include "platform/text.h"
#include "settings/frm_env.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/menu_captions.h"
#include "state/menu_entries.h"
#include "view/page_view.h"

namespace bextu {
namespace {

// "&" + number + ". " + name, the name's first "&" doubled so that it shows as an ampersand.
std::u16string NetEntryCaption(int number, std::u16string_view name) {
  std::u16string caption(u"&");
  caption += DecimalText(number);
  caption += u". ";
  const std::size_t start = caption.size();
  caption += name;
  std::size_t amp = caption.find(u'&', start);
  if (amp != std::u16string::npos) caption.insert(amp, 1, u'&');
  return caption;
}

}  // namespace

void BuildOptionsMenu(FrmArticle& w) {
  w.mnuOpt.Caption = u"ｵﾌﾟｼｮﾝ(&O)";
  SetCaptions(w.mnuOptArray, {u"ﾈｯﾄ選択(&M)", u"-", u"編集機能(&E)", u"-", u"環境設定(&S)"});
  for (MenuItem& net : w.mnuOptModeArray) net.Caption = u"(non)";
  SetCaptions(w.mnuOptChgMode, {u"有効(&T)", u"無効(&F)"});
}

void FrmArticle::mnuOpt_Click() {
  mnuOptArray[OptEntry::EditMode].Enabled = s_.pageCount > 0;
  mnuOptChgMode[EditModeEntry::On].Checked = s_.editEnabled == -1;
  mnuOptChgMode[EditModeEntry::Off].Checked = s_.editEnabled != -1;
  for (int n = 0; n < kNetCount; ++n) {
    MenuItem& entry = mnuOptModeArray[n];
    const std::u16string& name = s_.nets.netName[n];
    entry.Caption = NetEntryCaption(n + 1, name.empty() ? std::u16string_view(u"(non)") : name);
    entry.Enabled = !name.empty();
    entry.Checked = false;
  }
  mnuOptModeArray[s_.currentNet].Checked = true;
}

void FrmArticle::mnuOptArray_Click(int16_t index) {
  if (index != OptEntry::Environment) return;
  FrmEnv form(s_);
  EnsureLoaded(form);
  s_.platform.ShowModal(form);
}

// A loaded log was paged with the old net's separators, so changing the net discards it after
// asking; the user opens it anew to page it again.
void FrmArticle::mnuOptModeArray_Click(int16_t index) {
  if (index == s_.currentNet) return;
  if (s_.docState != DocState::None) {
    Answer answer = s_.platform.MessageBox(u"現在処理中のログを破棄します。\nよろしいですか？",
                                           Buttons::OkCancel, Icon::None, u"bexTU");
    if (answer == Answer::Ok) {
      mnuOptModeArray[s_.currentNet].Checked = false;
      s_.currentNet = index;
      CloseDocument(s_);
    }
  } else {
    mnuOptModeArray[s_.currentNet].Checked = false;
    s_.currentNet = index;
  }
  mnuOptModeArray[s_.currentNet].Checked = true;
  Form_Resize();
  UpdateCaption(s_);
  UpdatePageInfo(s_);
}

void FrmArticle::mnuOptChgMode_Click(int16_t index) {
  if (index == EditModeEntry::On) s_.editEnabled = -1;
  if (index == EditModeEntry::Off) s_.editEnabled = 0;
  Article.Locked = s_.editEnabled != -1;
}

}  // namespace bextu
