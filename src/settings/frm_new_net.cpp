/*
 * Asks for a new net's name and passes it to the net definitions dialog through TakeNewNet. Enter
 * in the name box leads to OK, and OK accepts a non-empty name only. Closing just hides the form;
 * the opener that showed it goes on from there.
 */
#include "settings/frm_new_net.h"

#include "settings/frm_net_env.h"
#include "state/app_state.h"

namespace bextu {

FrmNewNet::FrmNewNet(AppState& s, FrmNetEnv* opener) : s_(s), opener_(opener) {
  Caption = u"bexTU:新規ネット追加";
  Width = 4680;
  Height = 1530;
  ScaleWidth = 4590;
  ScaleHeight = 1125;
  lblNewNetName.Caption = u"新規ネット名";
  lblNewNetName.Move(120, 165, 1200, 255);
  txtNewNetName.SetText(u"Text1");
  txtNewNetName.Move(1320, 120, 3135, 330);
  cmdOKCancel[OkCancel::Ok].Caption = u"&OK";
  cmdOKCancel[OkCancel::Ok].Move(1920, 615, 1200, 375);
  cmdOKCancel[OkCancel::Cancel].Caption = u"ｷｬﾝｾﾙ(&C)";
  cmdOKCancel[OkCancel::Cancel].Cancel = true;
  cmdOKCancel[OkCancel::Cancel].Move(3255, 615, 1200, 375);
}

void FrmNewNet::Form_Load() {
  // Without an opener the dialog opens over the main window instead.
  const Form& owner = opener_ ? static_cast<const Form&>(*opener_) : s_.frmArticle;
  OpenOver(owner);
  txtNewNetName.SetText(u"");
  txtNewNetName.Height = s_.platform.TextHeight(font);
  SetFocus(txtNewNetName);
}

void FrmNewNet::Form_QueryUnload() {
  Hide();
}

void FrmNewNet::txtNewNetName_KeyDown(int16_t& keyCode, int16_t) {
  if (keyCode != Key::Return) return;
  // The key is taken here: only a second Enter, on OK, presses it.
  keyCode = 0;
  SetFocus(cmdOKCancel[OkCancel::Ok]);
}

void FrmNewNet::cmdOKCancel_Click(int16_t index) {
  if (index == OkCancel::Ok) {
    // An empty name would mark the slot as free in the net table, so the dialog stays open until a
    // name is typed or the user cancels.
    if (txtNewNetName.Text().empty()) {
      SetFocus(txtNewNetName);
      return;
    }
    if (opener_) opener_->TakeNewNet(txtNewNetName.Text());
  }
  Hide();
}

}  // namespace bextu
