// FrmNewNet: asks for the name of a new net for the net definitions dialog.
#pragma once

#include <array>
#include <cstdint>

#include "platform/controls.h"

namespace bextu {

struct AppState;
class FrmNetEnv;

class FrmNewNet : public Form {
 public:
  // `opener`, when given, is the net definitions dialog that takes the name on OK.
  explicit FrmNewNet(AppState& s, FrmNetEnv* opener = nullptr);

  Label lblNewNetName;
  TextBox txtNewNetName;
  std::array<CommandButton, 2> cmdOKCancel;  // 0 OK, 1 Cancel

  // Opens at the net definitions dialog's top-left corner with an empty name box.
  void Form_Load() override;
  // The close box closes it like Cancel.
  void Form_QueryUnload() override;
  // Enter moves the focus to OK and is taken (set to 0).
  void txtNewNetName_KeyDown(int16_t& keyCode, int16_t shift);
  // OK hands a non-empty name to the net definitions dialog and closes; Cancel only closes.
  void cmdOKCancel_Click(int16_t index);

 private:
  AppState& s_;
  FrmNetEnv* opener_;
};

}  // namespace bextu
