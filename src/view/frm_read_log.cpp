/*
 * Runs the paging of the pending log inside the dialog's own Activate event. Form_Activate hands
 * the pending folder and name to PageLogFile, sets docState from its result and then hides the
 * form. Cancel and closing the window both only set pagingCancel, while a timer swaps two images
 * in the same place.
 */
#include "state/frm_read_log.h"

#include "paging/document.h"
#include "state/app_state.h"
#include "view/log_paging.h"

namespace bextu {

FrmReadLog::FrmReadLog(AppState& s) : s_(s) {
  Caption = u"bexTU:ﾍﾟｰｼﾞ処理";
  Width = 4455;
  Height = 1605;
  ScaleWidth = 4365;
  ScaleHeight = 1200;
  // Positions are in the form's inner area; the frame holds the images and labels.
  Frame1.Move(60, 0, 4245, 1140);
  ImgHasami1.Move(180, 240, 480, 480);
  ImgHasami2.Move(180, 240, 480, 480);
  ImgHasami2.Visible = false;
  ImgHasami2.Enabled = false;
  lblComment.Move(840, 180, 3360, 240);
  lblComment.AutoSize = true;
  lblComment.Caption = u"[xxxxxxxx.log]をﾍﾟｰｼﾞ処理中";
  lblPageCountTag.Move(840, 600, 900, 240);
  lblPageCountTag.AutoSize = true;
  lblPageCountTag.Caption = u"ページ数:";
  lblPageCount.Move(1800, 600, 720, 240);
  lblPageCount.AutoSize = true;
  lblPageCount.Caption = u"0";
  cmdCancel.Move(2880, 540, 1215, 375);
  cmdCancel.Caption = u"ｷｬﾝｾﾙ(&C)";
  cmdCancel.Cancel = true;
}

void FrmReadLog::Form_Load() {
  Top = s_.platform.ScreenHeight() / 2 - Height / 2;
  Left = s_.platform.ScreenWidth() / 2 - Width / 2;
  timHasami.Interval = 300;
}

void FrmReadLog::Form_Activate() {
  lblComment.Caption = u"[" + s_.pendingName + u"]をﾍﾟｰｼﾞ処理中";
  // PageLogFile takes views, so local copies keep its arguments valid even if the pending fields
  // change during paging.
  std::u16string dir = s_.pendingDir;
  std::u16string name = s_.pendingName;
  s_.docState = PageLogFile(s_, dir, name) == -1 ? DocState::None : DocState::Loaded;
  UpdateCaption(s_);
  // The form is only hidden because its own method is still running; ShowReadLog frees it once
  // ShowModal has returned.
  Hide();
}

void FrmReadLog::Form_QueryUnload() {
  s_.pagingCancel = -1;
}

void FrmReadLog::cmdCancel_Click() {
  s_.pagingCancel = -1;
}

void FrmReadLog::timHasami_Timer() {
  // Both images follow this one value, so each tick leaves exactly one of them visible.
  bool first = ImgHasami1.Visible;
  ImgHasami1.Visible = !first;
  ImgHasami1.Enabled = !first;
  ImgHasami2.Visible = first;
  ImgHasami2.Enabled = first;
}

}  // namespace bextu
