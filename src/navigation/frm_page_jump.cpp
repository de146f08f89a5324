#include "navigation/frm_page_jump.h"

#include <algorithm>

#include "edit/commit_edit.h"
#include "navigation/display_switch.h"
#include "platform/numbers.h"
#include "state/app_state.h"
#include "state/kept_doc_state.h"
#include "view/page_view.h"

namespace bextu {

FrmPageJump::FrmPageJump(AppState& s) : s_(s) {
  Caption = u"bexTU:ページジャンプ";
  Width = 3360;
  Height = 1395;
  // The inner area holds both buttons with the margin that the OK button has at the top.
  ScaleWidth = 3270;
  ScaleHeight = 1335;
  lblPageJunp.Caption = u"Page No.";
  lblPageJunp.AutoSize = true;
  lblPageJunp.Move(480, 240);
  txtNewPage.Alignment = 1;
  txtNewPage.Move(480, 480, 975, 300);
  cmdOKCAN[0].Caption = u"&OK";
  cmdOKCAN[0].Default = true;
  cmdOKCAN[0].Move(1920, 120, 1215, 375);
  cmdOKCAN[1].Caption = u"ｷｬﾝｾﾙ(&C)";
  cmdOKCAN[1].Cancel = true;
  cmdOKCAN[1].Move(1920, 840, 1215, 375);
}

void FrmPageJump::Form_Load() {
  OpenOver(s_.frmArticle);
}

void FrmPageJump::Form_Activate() {
  focusOk = false;
  txtNewPage.SelStart = 0;
  txtNewPage.SelLength = static_cast<int32_t>(txtNewPage.Text().size());
}

void FrmPageJump::Form_QueryUnload() {
  Hide();
}

void FrmPageJump::txtNewPage_KeyDown(int16_t& keyCode, int16_t) {
  if (keyCode != Key::Return) return;
  // The key is taken here: only a second Enter, on OK, jumps.
  keyCode = 0;
  focusOk = true;
}

void FrmPageJump::cmdOKCAN_Click(int16_t index) {
  if (index == OkCancel::Ok) {
    // Any number is accepted: out-of-range targets (however large) end on the first or last page.
    const double target = RoundHalfEven(LeadingNumber(txtNewPage.Text()) - 1);
    if (target != s_.currentPage) {
      const KeptDocState kept(s_);
      CommitEdit(s_);
      int16_t page = s_.lastPage;
      if (target < 0) {
        page = 0;
      } else if (target < s_.lastPage) {
        page = static_cast<int16_t>(target);
      }
      s_.currentPage = std::max<int16_t>(page, 0);
      (void)ShowPage(s_, s_.currentPage);  // a page of the document
      UpdatePageInfo(s_);
    }
    if (s_.displayMode == DisplayMode::HeaderList) {
      SwitchToArticleView(s_);
      UpdatePageInfo(s_);
    }
  }
  Hide();
}

}  // namespace bextu
