// FrmTitle: the splash window, whose timer brings the program up and opens the main window.
#pragma once

#include "platform/controls.h"

namespace bextu {

struct AppState;

class FrmTitle : public Form {
 public:
  explicit FrmTitle(AppState& s);

  Image imgTitle;
  Label lblVersion;
  Label lblCopyright;
  Timer timShowTitle;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload();
  void timShowTitle_Timer();

 private:
  AppState& s_;
};

}  // namespace bextu
