// ArticleWindow: the main window of FrmArticle. It builds the controls once and mirrors the model
// on render(); the menu bar and further event wiring attach through the accessors and
// addRenderer().
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <array>
#include <functional>
#include <vector>

#include "qt/skin.h"
#include "qt/text_views.h"

namespace bextu {

struct AppState;
class FrmArticle;
class PictureLabel;

class ArticleWindow : public QMainWindow, public SkinWindow {
 public:
  ArticleWindow(AppState& s, Skin& skin);
  ~ArticleWindow() override;

  void render() override;
  // Adds a part of the window that renders itself with the window (the menus, for one).
  void addRenderer(std::function<void()> renderer);

  // Runs a handler of the window that the user raised, as Skin::dispatch() does, unless a modal
  // window is open: Qt keeps the mouse and the keys from a window under a dialog, but assistive
  // tools press its buttons and menu entries directly.
  void dispatchUser(const std::function<void()>& handler);

  AppState& state() const { return s_; }
  Skin& skin() const { return skin_; }
  FrmArticle& model() const;
  TextBoxView& article() { return article_; }
  TextBoxView& title() { return txtTitle_; }
  PictureLabel* arrow(int index) const { return arrows_[static_cast<size_t>(index)]; }
  PictureLabel* backArrow() const { return imgBackArrow_; }
  QLabel* information() const { return information_; }
  QLabel* pageInfo() const { return lblPageInfo_; }
  PictureLabel* clip() const { return imgClip_; }
  PictureLabel* check() const { return imgCheck_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Copies the window's outer place and size and its inner size into the model.
  void copyGeometry();
  // Applies the model's outer place and size when the model changed them.
  void renderGeometry();
  // Gives the window an outer place and size in twips, less the frame where it is known.
  void applyOuter(const QRect& twips);
  void resized();
  void activated();

  AppState& s_;
  Skin& skin_;
  QWidget* canvas_;
  PictureLabel* imgBackArrow_;
  std::array<PictureLabel*, 8> arrows_{};
  TextBoxView article_;
  TextBoxView txtTitle_;
  QLabel* information_;
  QLabel* lblPageInfo_;
  PictureLabel* imgClip_;
  PictureLabel* imgCheck_;
  std::vector<std::function<void()>> renderers_;
  QRect knownGeometry_;   // the model's outer geometry in twips, as last applied or copied
  QRect requestedOuter_;  // the outer geometry last applied, in twips
  bool frameUnknown_ = false;
  bool rendering_ = false;
  bool resizePending_ = false;
};

}  // namespace bextu
