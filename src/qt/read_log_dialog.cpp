/*
 * Builds the paging dialog's widgets over the form's controls once, then lets the model drive
 * them: a timer tick runs the model's handler, and the render that follows brings the widgets and
 * the timer back in line with it.
 */
#include "qt/read_log_dialog.h"

#include "qt/pictures.h"
#include "state/frm_read_log.h"

namespace bextu {

ReadLogDialog::ReadLogDialog(FrmReadLog& model, Skin& skin)
    : ModalDialog(model, skin), model_(model), timHasami_(new QTimer(this)) {
  // The frame has no caption; assistive tools name it.
  place<FrameView>(model_.Frame1, this)
      .widget()
      ->setAccessibleName(QString::fromUtf8("ページ処理"));
  imgHasami1_ =
      &place<ImageView>(model_.ImgHasami1, this, [](QSize size) { return HasamiPicture(0, size); });
  imgHasami2_ =
      &place<ImageView>(model_.ImgHasami2, this, [](QSize size) { return HasamiPicture(1, size); });
  place<LabelView>(model_.lblComment, this);
  LabelView& countTag = place<LabelView>(model_.lblPageCountTag, this);
  lblPageCount_ = &place<LabelView>(model_.lblPageCount, this);
  countTag.captions(*lblPageCount_);
  cmdCancel_ = &place<ButtonView>(model_.cmdCancel, this, [this] { model_.cmdCancel_Click(); });
  // While the paging runs, a tick arrives only when a yield handles events; dispatch() ignores it
  // once the program has ended.
  connect(timHasami_, &QTimer::timeout, this,
          [this] { skin_.dispatch([this] { model_.timHasami_Timer(); }); });
}

void ReadLogDialog::render() {
  ModalDialog::render();
  RenderTimer(timHasami_, model_.timHasami);
}

}  // namespace bextu
