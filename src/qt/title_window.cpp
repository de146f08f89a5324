/*
 * Shows the splash form as a frameless window that copies the form's state on each render. The
 * first show queues the form's activation, and timer ticks reach the form through the skin. A
 * render that finds the form unloaded or hidden retires a window already shown.
 */
#include "qt/title_window.h"

#include <QSignalBlocker>

#include "app/frm_title.h"
#include "qt/control_views.h"
#include "qt/fonts.h"
#include "qt/picture_label.h"
#include "qt/pictures.h"
#include "qt/qt_text.h"
#include "qt/twips.h"
#include "state/app_state.h"

namespace bextu {

TitleWindow::TitleWindow(AppState& s, Skin& skin)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      s_(s),
      skin_(skin),
      imgTitle_(new PictureLabel(TitlePicture, this)),
      lblVersion_(NewLabel(this)),
      lblCopyright_(NewLabel(this)),
      timShowTitle_(new QTimer(this)) {
  for (QLabel* label : {lblVersion_, lblCopyright_}) {
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet("color: white; background: transparent;");
  }
  connect(timShowTitle_, &QTimer::timeout, this, [this] {
    skin_.dispatch([this] {
      // The form is looked up at each tick, because it may be gone by then.
      if (FrmTitle* form = model()) form->timShowTitle_Timer();
    });
  });
  skin_.add(this);
}

TitleWindow::~TitleWindow() {
  skin_.remove(this);
}

FrmTitle* TitleWindow::model() const {
  return s_.frmTitle.get();
}

void TitleWindow::render() {
  const FrmTitle* form = model();
  if (!form || !form->Loaded || !form->Visible) {
    timShowTitle_->stop();
    // A window not yet shown stays registered, so a later render can still show it.
    if (shown_) {
      // deleteLater() frees the window only once control is back in the event loop; leaving the
      // skin now keeps further renders away from it until then.
      skin_.remove(this);
      hide();
      deleteLater();
    }
    return;
  }
  const QSignalBlocker blocker(this);
  setWindowTitle(ToQString(form->Caption));
  setFont(ToQFont(form->font));
  const QRect outer(ToPixels(form->Left), ToPixels(form->Top), ToPixels(form->Width),
                    ToPixels(form->Height));
  if (geometry() != outer) setGeometry(outer);
  RenderControl(imgTitle_, form->imgTitle);
  RenderLabel(lblVersion_, form->lblVersion);
  RenderLabel(lblCopyright_, form->lblCopyright);
  RenderTimer(timShowTitle_, form->timShowTitle);
  if (!isVisible()) show();
}

void TitleWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  shown_ = true;
  if (activated_) return;
  activated_ = true;
  // show() is called from render(), so activating here would start a render inside that one. The
  // zero timer waits for the event loop.
  QTimer::singleShot(0, this, [this] {
    skin_.dispatch([this] {
      if (FrmTitle* form = model()) form->Form_Activate();
    });
  });
}

}  // namespace bextu
