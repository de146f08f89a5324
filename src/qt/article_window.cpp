/*
 * Shows the main form's model as a Qt window and feeds the window's events back to it. render()
 * copies the model into the widgets, then runs the added renderers, and last applies the geometry
 * and visibility. Moves and canvas resizes go the other way through copyGeometry(), while resize,
 * activation, focus and close run the model's Form_ handlers through Skin::dispatch(). Two pieces
 * of state join the directions: knownGeometry_ tells a change made by the model from one already
 * copied from the window, and rendering_ holds Form_Resize back until a render in progress is
 * over.
 */
#include "qt/article_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QSignalBlocker>
#include <QTimer>

#include "qt/arrow_strip_wiring.h"
#include "qt/article_menus.h"
#include "qt/file_drop.h"
#include "qt/fonts.h"
#include "qt/key_preview.h"
#include "qt/picture_label.h"
#include "qt/pictures.h"
#include "qt/qt_text.h"
#include "qt/twips.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "view/page_view.h"

namespace bextu {
namespace {

bool CanTakeFocus(const TextBox& box) {
  return box.Visible && box.Enabled;
}

QRect OuterTwips(const Form& form) {
  return QRect(form.Left, form.Top, form.Width, form.Height);
}

}  // namespace

// The canvas must come before the controls in the member order, since each of them takes it as its
// parent. The menus and the other wiring are made last because they reach the finished controls
// and the model through this window.
ArticleWindow::ArticleWindow(AppState& s, Skin& skin)
    : s_(s),
      skin_(skin),
      canvas_(new QWidget(this)),
      imgBackArrow_(new PictureLabel(BackArrowStrip, canvas_)),
      article_(s.frmArticle.Article, skin, canvas_),
      txtTitle_(s.frmArticle.txtTitle, skin, canvas_),
      information_(NewLabel(canvas_)),
      lblPageInfo_(NewLabel(canvas_)),
      imgClip_(new PictureLabel(ClipPicture, canvas_)),
      imgCheck_(new PictureLabel(CheckPicture, canvas_)) {
  setCentralWidget(canvas_);
  // The program's start gives the application its icon, which a window without one of its own
  // shows: drawn once, not once more for the window.
  if (QApplication::windowIcon().isNull()) setWindowIcon(AppIcon());
  article_.widget()->setAccessibleName(QString::fromUtf8("アーティクル本文"));
  txtTitle_.widget()->setAccessibleName(QString::fromUtf8("アーティクルヘッダ一覧"));
  imgBackArrow_->setAccessibleName(QString::fromUtf8("押されたボタン"));
  imgClip_->setAccessibleName(QString::fromUtf8("クリップ付きのページ"));
  imgCheck_->setAccessibleName(QString::fromUtf8("検索に一致したページ"));
  // The strip lies under the buttons: a hidden button shows its pressed picture.
  for (int i = 0; i < 8; ++i) {
    // Qt stacks a later sibling above an earlier one, so making the arrows here, after
    // imgBackArrow_, is what puts them over the strip.
    arrows_[static_cast<size_t>(i)] =
        new PictureLabel([i](QSize size) { return ArrowPicture(i, false, size); }, canvas_);
  }
  // The canvas is watched, not the window, because the model's ScaleWidth and ScaleHeight are the
  // canvas's size, without the menu bar.
  canvas_->installEventFilter(this);
  skin_.add(this);
  // ArticleMenus makes itself a child of the window, so Qt deletes it with the window and no
  // pointer is kept.
  new ArticleMenus(*this);
  WireArrowStrip(*this);
  new KeyPreview(*this);
  new FileDrop(*this);
}

ArticleWindow::~ArticleWindow() {
  skin_.remove(this);
}

FrmArticle& ArticleWindow::model() const {
  return s_.frmArticle;
}

void ArticleWindow::dispatchUser(const std::function<void()>& handler) {
  // Under a modal window the event is dropped, not queued: the handler does not run later when the
  // dialog closes.
  if (QApplication::activeModalWidget() != nullptr) return;
  skin_.dispatch(handler);
}

void ArticleWindow::addRenderer(std::function<void()> renderer) {
  renderers_.push_back(std::move(renderer));
}

void ArticleWindow::render() {
  const FrmArticle& m = model();
  rendering_ = true;
  {
    // The blocker silences only signals sent by this window itself. Events still arrive, the
    // canvas's resize among them, which is why rendering_ is needed as well.
    const QSignalBlocker blocker(this);
    const QString caption = ToQString(DisplayText(m.Caption));
    if (windowTitle() != caption) setWindowTitle(caption);
    const QFont font = ToQFont(m.font);
    if (canvas_->font() != font) canvas_->setFont(font);
    if (m.Pointer == MousePointer::Hourglass) {
      setCursor(Qt::WaitCursor);
    } else {
      unsetCursor();
    }
    RenderControl(imgBackArrow_, m.imgBackArrow);
    for (size_t i = 0; i < arrows_.size(); ++i) RenderControl(arrows_[i], m.Arrow[i]);
    article_.render();
    txtTitle_.render();
    RenderLabel(information_, m.Information);
    RenderLabel(lblPageInfo_, m.lblPageInfo);
    // A changed name raises the change event that screen readers follow.
    const QString spoken = ToQString(SpokenPageInfo(m));
    if (lblPageInfo_->accessibleName() != spoken) lblPageInfo_->setAccessibleName(spoken);
    RenderControl(imgClip_, m.imgClip);
    RenderControl(imgCheck_, m.ImgCheck);
    // Enabled before the renderers: a disabled window loses its focus, which is given back then.
    if (isEnabled() != m.Enabled) setEnabled(m.Enabled);
    for (const auto& renderer : renderers_) renderer();
    // Applied before show(), so that a window coming up already has the place and size the model
    // asked for.
    renderGeometry();
    if (m.Visible && !isVisible()) {
      show();
      raise();
      activateWindow();
    } else if (!m.Visible && isVisible()) {
      hide();
    }
  }
  rendering_ = false;
  // Several canvas resizes during one render end in a single Form_Resize. The zero timer runs it
  // from the event loop, after this render has returned, and naming this as its context drops the
  // call if the window is destroyed first.
  if (resizePending_) {
    resizePending_ = false;
    QTimer::singleShot(0, this, [this] { resized(); });
  }
}

void ArticleWindow::renderGeometry() {
  const FrmArticle& m = model();
  // Equal values mean that the model has not moved the form since the last apply or copy. A move
  // by the user is recorded by copyGeometry(), so it is not applied to the window a second time.
  if (OuterTwips(m) == knownGeometry_) return;
  knownGeometry_ = OuterTwips(m);
  applyOuter(knownGeometry_);
}

void ArticleWindow::applyOuter(const QRect& twips) {
  const QSize frame = frameGeometry().size() - size();
  // Set before resize() and move(), whose events can lead back into copyGeometry(). Once a frame
  // has been measured the flag is false there, so the nested call does not apply the geometry
  // again.
  frameUnknown_ = frame.isNull();
  requestedOuter_ = twips;
  // The model holds the outer size but resize() takes the inner one. With an outer width of 816
  // pixels and a frame of 16, the window gets 800; a model size smaller than the frame gives 1,
  // not a negative size.
  resize(std::max(ToPixels(twips.width()) - frame.width(), 1),
         std::max(ToPixels(twips.height()) - frame.height(), 1));
  move(ToPixels(twips.x()), ToPixels(twips.y()));
}

void ArticleWindow::copyGeometry() {
  // A window manager adds its frame only once the window is up: the outer size the model asked
  // for is applied again then, so that the saved size does not grow by a frame at every start.
  if (frameUnknown_ && isVisible() && frameGeometry().size() != size()) applyOuter(requestedOuter_);
  FrmArticle& m = model();
  const QRect outer = frameGeometry();
  m.Left = ToTwips(outer.x());
  m.Top = ToTwips(outer.y());
  m.Width = ToTwips(outer.width());
  m.Height = ToTwips(outer.height());
  m.ScaleWidth = ToTwips(canvas_->width());
  m.ScaleHeight = ToTwips(canvas_->height());
  // Taken from the model after the conversion to twips, so the next render compares equal values
  // and rounding cannot look like a change by the model.
  knownGeometry_ = OuterTwips(m);
}

void ArticleWindow::resized() {
  skin_.dispatch([this] { model().Form_Resize(); });
}

void ArticleWindow::activated() {
  skin_.dispatch([this] { model().Form_Activate(); });
  // Form_Activate may have ended the program; then no focus handler is queued.
  if (skin_.ending()) return;
  // The window itself gets the focus when no text box can take it.
  const FrmArticle& m = model();
  if (!CanTakeFocus(m.Article) && !CanTakeFocus(m.txtTitle)) {
    QTimer::singleShot(0, this, [this] { skin_.dispatch([this] { model().Form_GotFocus(); }); });
  }
}

bool ArticleWindow::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  if (event->type() == QEvent::WindowActivate) activated();
  return handled;
}

bool ArticleWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == canvas_ && event->type() == QEvent::Resize) {
    // The copy comes first because Form_Resize must find the new sizes in the model. It is also
    // made during a render, when only the handler is put off.
    copyGeometry();
    if (rendering_) {
      resizePending_ = true;
    } else {
      resized();
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void ArticleWindow::closeEvent(QCloseEvent* event) {
  // Form_Unload decides whether the window closes: the close is accepted only if the skin is
  // ending afterwards, and is ignored otherwise. When the program is already ending, the handler
  // is not run again.
  if (!skin_.ending()) skin_.dispatch([this] { model().Form_Unload(); });
  if (skin_.ending()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void ArticleWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  copyGeometry();
}

void ArticleWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    // Minimized is tested first, so a maximized window that is then minimized reports 1, not 2.
    model().WindowState = isMinimized() ? 1 : isMaximized() ? 2 : 0;
  }
}

}  // namespace bextu
