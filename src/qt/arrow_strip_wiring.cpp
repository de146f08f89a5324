#include "qt/arrow_strip_wiring.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <array>

#include "qt/article_window.h"
#include "qt/control_views.h"
#include "qt/key_codes.h"
#include "qt/picture_label.h"
#include "state/frm_article.h"

namespace bextu {
namespace {

// A pressed button is hidden at once, and Qt then gives the release to another widget; this
// filter takes the release wherever it goes and hands it to the button that was pressed.
class PressedArrow : public QObject {
 public:
  PressedArrow(ArticleWindow& window) : QObject(&window), window_(window) {
    qApp->installEventFilter(this);
  }

  void pressed(int16_t index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    index_ = index;
    window_.dispatchUser(
        [&] { window_.model().Arrow_MouseDown(index, ButtonCode(button), ShiftCode(modifiers)); });
  }
  // A press from an assistive tool: the left button goes down and up on the button.
  void pressedAndReleased(int16_t index) {
    window_.dispatchUser([&] {
      window_.model().Arrow_MouseDown(index, ButtonCode(Qt::LeftButton), 0);
      window_.model().Arrow_MouseUp(index, ButtonCode(Qt::LeftButton), 0);
    });
  }
  void doubleClicked(int16_t index) {
    index_ = index;
    window_.dispatchUser([&] { window_.model().Arrow_DblClick(index); });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (index_ < 0 || event->type() != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int16_t index = index_;
    index_ = -1;
    window_.skin().dispatch([&] {
      window_.model().Arrow_MouseUp(index, ButtonCode(mouse->button()),
                                    ShiftCode(mouse->modifiers()));
    });
    return true;
  }

 private:
  ArticleWindow& window_;
  int16_t index_ = -1;
};

// What each button does and the function key that does the same, for assistive tools.
constexpr std::array<const char*, 8> kArrowNames{
    "5ページ戻る (F2)",
    "前のページ (F3)",
    "次のページ (F4)",
    "5ページ進む (F5)",
    "自動送りを止める (F6)",
    "前のクリップ付きページ (F7)",
    "次のクリップ付きページ (F8)",
    "クリップを付ける/外す (F9)",
};

}  // namespace

void WireArrowStrip(ArticleWindow& window) {
  auto* pressed = new PressedArrow(window);
  for (int i = 0; i < 8; ++i) {
    PictureLabel* arrow = window.arrow(i);
    const auto index = static_cast<int16_t>(i);
    arrow->setAccessibleName(QString::fromUtf8(kArrowNames[static_cast<size_t>(i)]));
    arrow->setPressAction([pressed, index] { pressed->pressedAndReleased(index); });
    QObject::connect(arrow, &PictureLabel::mousePressed, arrow,
                     [pressed, index](Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                      QPoint) { pressed->pressed(index, button, modifiers); });
    QObject::connect(arrow, &PictureLabel::doubleClicked, arrow,
                     [pressed, index] { pressed->doubleClicked(index); });
  }
  PictureLabel* strip = window.backArrow();
  QObject::connect(strip, &PictureLabel::clicked, strip, [&window] {
    window.dispatchUser([&window] { window.model().imgBackArrow_Click(); });
  });

  auto* timer = new QTimer(&window);
  QObject::connect(timer, &QTimer::timeout, &window, [&window] {
    window.skin().dispatch([&window] { window.model().timPlayTimer_Timer(); });
  });
  window.addRenderer([timer, &window] { RenderTimer(timer, window.model().timPlayTimer); });

  auto* noteBox = new QTimer(&window);
  QObject::connect(noteBox, &QTimer::timeout, &window, [&window] {
    window.skin().dispatch([&window] { window.model().timNoteBox_Timer(); });
  });
  window.addRenderer([noteBox, &window] { RenderTimer(noteBox, window.model().timNoteBox); });
}

}  // namespace bextu
