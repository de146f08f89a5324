// FrmPageJump: the page jump dialog; the user types a page number and the page is shown.
#pragma once

#include <array>
#include <cstdint>

#include "platform/controls.h"

namespace bextu {

struct AppState;

class FrmPageJump : public Form {
 public:
  explicit FrmPageJump(AppState& s);

  Label lblPageJunp;
  TextBox txtNewPage;
  std::array<CommandButton, 2> cmdOKCAN;  // 0 OK, 1 Cancel

  // True once the focus is to go to cmdOKCAN(0); false while it is in txtNewPage.
  bool focusOk = false;

  // Opens at the main window's top-left corner.
  void Form_Load() override;
  // The focus goes to the number with its whole text selected.
  void Form_Activate() override;
  // The close box closes it like Cancel.
  void Form_QueryUnload() override;
  // Enter moves the focus to OK and is taken (set to 0).
  void txtNewPage_KeyDown(int16_t& keyCode, int16_t shift);
  // OK jumps to the page typed (within the document) and closes; Cancel only closes.
  void cmdOKCAN_Click(int16_t index);

 private:
  AppState& s_;
};

}  // namespace bextu
