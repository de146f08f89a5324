// The main window's key preview: every key pressed in the window goes to the model's KeyDown,
// KeyPress and KeyUp before the focused widget sees it.
#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace bextu {

class ArticleWindow;

class KeyPreview : public QObject {
 public:
  // Installs itself on the application for the keys of `window`.
  explicit KeyPreview(ArticleWindow& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // True for the one delivery of a key event that the window's key preview sees: the first, to
  // the focused widget (to the window when none has the focus), while the window is enabled.
  bool isWindowKey(QObject* watched, const QEvent& event);
  // KeyDown, then KeyPress for each typed character; true when the model swallowed the key.
  bool keyPressed(const QKeyEvent& key);
  // Gives the focus to the shown text box when the focused one was hidden.
  void keepFocus();

  ArticleWindow& window_;
  // The key event last seen and the widget it went to first: Qt passes a key that a widget
  // ignores on to the widget's parents, and a command may have moved the focus meanwhile. The
  // event is known by its address with its type, key and time, since the next key's event may be
  // made at the same address.
  const QEvent* lastKey_ = nullptr;
  QEvent::Type lastType_ = QEvent::None;
  int lastCode_ = 0;
  quint64 lastStamp_ = 0;
  QPointer<QWidget> firstReceiver_;
};

}  // namespace bextu
