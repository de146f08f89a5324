#include "qt/read_log_dialog.h"

#include <QSignalBlocker>

#include "qt/control_views.h"
#include "qt/fonts.h"
#include "qt/picture_label.h"
#include "qt/pictures.h"
#include "qt/qt_text.h"
#include "state/frm_read_log.h"

namespace bextu {

ReadLogDialog::ReadLogDialog(FrmReadLog& model, Skin& skin)
    : ModalDialog(model, skin),
      model_(model),
      frame1_(new QFrame(this)),
      imgHasami1_(new PictureLabel([](QSize size) { return HasamiPicture(0, size); }, this)),
      imgHasami2_(new PictureLabel([](QSize size) { return HasamiPicture(1, size); }, this)),
      lblComment_(NewLabel(this)),
      lblPageCountTag_(NewLabel(this)),
      lblPageCount_(NewLabel(this)),
      cmdCancel_(new QPushButton(this)),
      timHasami_(new QTimer(this)) {
  frame1_->setFrameStyle(QFrame::Box | QFrame::Sunken);
  frame1_->lower();
  setFont(ToQFont(model_.font));
  cmdCancel_->setAutoDefault(false);
  connect(cmdCancel_, &QPushButton::clicked, this,
          [this] { skin_.dispatch([this] { model_.cmdCancel_Click(); }); });
  connect(timHasami_, &QTimer::timeout, this,
          [this] { skin_.dispatch([this] { model_.timHasami_Timer(); }); });
}

void ReadLogDialog::render() {
  const QSignalBlocker blocker(this);
  renderForm();
  RenderControl(frame1_, model_.Frame1);
  RenderControl(imgHasami1_, model_.ImgHasami1);
  RenderControl(imgHasami2_, model_.ImgHasami2);
  RenderLabel(lblComment_, model_.lblComment);
  RenderLabel(lblPageCountTag_, model_.lblPageCountTag);
  RenderLabel(lblPageCount_, model_.lblPageCount);
  {
    const QSignalBlocker button(cmdCancel_);
    const QString caption = ToQString(model_.cmdCancel.Caption);
    if (cmdCancel_->text() != caption) cmdCancel_->setText(caption);
    RenderControl(cmdCancel_, model_.cmdCancel);
  }
  RenderTimer(timHasami_, model_.timHasami);
}

void ReadLogDialog::escapePressed() {
  if (model_.cmdCancel.Cancel && model_.cmdCancel.Enabled) cmdCancel_->click();
}

void RegisterReadLogDialog(Skin& skin) {
  skin.registerDialog<FrmReadLog>([&skin](Form& form) -> std::unique_ptr<QDialog> {
    return std::make_unique<ReadLogDialog>(static_cast<FrmReadLog&>(form), skin);
  });
}

}  // namespace bextu
