// Choosing the net under the Options menu. A loaded log was paged with the old net's separators,
// so changing the net discards it after asking; the user opens it anew to page it again.
#include "paging/document.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "view/page_view.h"

namespace bextu {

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

}  // namespace bextu
