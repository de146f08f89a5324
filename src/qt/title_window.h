// TitleWindow: the splash window of FrmTitle: its picture, its two labels and its timer.
#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "qt/skin.h"

namespace bextu {

struct AppState;
class FrmTitle;
class PictureLabel;

class TitleWindow : public QWidget, public SkinWindow {
 public:
  // The window follows s.frmTitle; once that form has been unloaded the window deletes itself.
  TitleWindow(AppState& s, Skin& skin);
  ~TitleWindow() override;

  void render() override;

  QLabel* versionLabel() const { return lblVersion_; }
  QLabel* copyrightLabel() const { return lblCopyright_; }
  QTimer* showTimer() const { return timShowTitle_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  FrmTitle* model() const;

  AppState& s_;
  Skin& skin_;
  PictureLabel* imgTitle_;
  QLabel* lblVersion_;
  QLabel* lblCopyright_;
  QTimer* timShowTitle_;
  bool activated_ = false;
  bool shown_ = false;
};

}  // namespace bextu
