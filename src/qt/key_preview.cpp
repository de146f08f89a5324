#include "qt/key_preview.h"

#include <QApplication>
#include <QKeyEvent>

#include "qt/article_window.h"
#include "qt/key_codes.h"
#include "state/frm_article.h"

namespace bextu {
namespace {

// A character that the toolkit's KeyPress reports: printable ones, Backspace, Tab and Enter.
bool IsTypedCharacter(QChar c) {
  return c == u'\b' || c == u'\t' || c == u'\r' || (c.unicode() >= 0x20 && c.unicode() != 0x7F);
}

}  // namespace

KeyPreview::KeyPreview(ArticleWindow& window) : QObject(&window), window_(window) {
  qApp->installEventFilter(this);
  // When a view change hides the focused text box, the one now shown takes the focus.
  window_.addRenderer([this] { keepFocus(); });
}

void KeyPreview::keepFocus() {
  if (!window_.isActiveWindow()) return;
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus->window() == &window_ && !focus->isHidden()) return;
  const FrmArticle& m = window_.model();
  for (auto [view, box] :
       {std::pair{&window_.article(), &m.Article}, std::pair{&window_.title(), &m.txtTitle}}) {
    if (box->Visible && box->Enabled) {
      view->widget()->setFocus();
      return;
    }
  }
}

bool KeyPreview::isWindowKey(QObject* watched, const QEvent& event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != &window_) return false;
  // One key press is one command: the deliveries of the same event to the parents of the widget
  // that got it first are not keys of their own.
  const auto& key = static_cast<const QKeyEvent&>(event);
  if (&event == lastKey_ && event.type() == lastType_ && key.key() == lastCode_ &&
      key.timestamp() == lastStamp_ && firstReceiver_ && widget->isAncestorOf(firstReceiver_)) {
    return false;
  }
  lastKey_ = &event;
  lastType_ = event.type();
  lastCode_ = key.key();
  lastStamp_ = key.timestamp();
  firstReceiver_ = widget;
  // A disabled window takes no keys: a command that lets the event loop run is not interrupted
  // by another.
  if (!window_.isEnabled()) return false;
  QWidget* focus = QApplication::focusWidget();
  return focus ? widget == focus : widget == &window_;
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) {
    return false;
  }
  if (window_.skin().ending() || !isWindowKey(watched, *event)) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (type == QEvent::ShortcutOverride) {
    // The menus' shortcuts come as key presses to the model, which hands them to the menu;
    // neither the text box nor the menu's own shortcut acts on them.
    const int16_t code = KeyCode(key.key());
    const int16_t shift = ShiftCode(key.modifiers());
    if (FrmArticle::EditShortcutEntry(code, shift) < 0 &&
        !FrmArticle::IsDesktopShortcut(code, shift)) {
      return false;
    }
    event->accept();
    return true;
  }
  if (type == QEvent::KeyPress) return keyPressed(key);
  int16_t code = KeyCode(key.key());
  if (code == 0 || key.isAutoRepeat()) return false;
  const int16_t shift = ShiftCode(key.modifiers());
  window_.skin().dispatchTyping([&] { window_.model().Form_KeyUp(code, shift); });
  return code == 0;
}

bool KeyPreview::keyPressed(const QKeyEvent& key) {
  FrmArticle& m = window_.model();
  int16_t code = KeyCode(key.key());
  if (code != 0) {
    const int16_t shift = ShiftCode(key.modifiers());
    if (FrmArticle::IsDesktopShortcut(code, shift)) {
      window_.skin().dispatch([&] { m.DesktopShortcut_KeyDown(code, shift); });
      return true;
    }
    window_.skin().dispatch([&] { m.Form_KeyDown(code, shift); });
    if (code == 0) return true;
  }
  // A chord is no typed character. One that carries a printable one stops here, since the text
  // box would type it; the others (Ctrl+A, Ctrl+Left) go on to the text box's own commands.
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return IsChordWithText(key);
  bool swallowed = false;
  for (QChar c : key.text()) {
    if (!IsTypedCharacter(c)) continue;
    char16_t typed = c.unicode();
    window_.skin().dispatch([&] { m.Form_KeyPress(typed); });
    if (typed == 0) swallowed = true;
  }
  return swallowed;
}

}  // namespace bextu
