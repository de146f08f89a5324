// FrmEnv: the environment dialog. It edits copies of the settings and of the net table and
// applies them on OK (written to the settings file) or on the temporary change (this run only).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/controls.h"

namespace bextu {

struct AppState;

class FrmEnv : public Form {
 public:
  explicit FrmEnv(AppState& s);

  CheckBox chkBackUp;
  CheckBox chkDefaultEditMode;
  CommandButton cmdFontChange;
  CheckBox chkTempEnv;
  CheckBox chkNewWindowSize;
  Label lblQuoteMark;
  TextBox txtQuoteMark;
  Label lblLogFilePattern;
  TextBox txtLogFilePattern;
  Label lblDefaultLogDir;
  TextBox txtDefaultLogDir;
  Label lblDefaultNet;
  ComboBox cmbDefaultNet;
  CommandButton cmdNetEnv;
  std::array<CommandButton, 3> cmdOKCAN;  // see EnvButton

  // The font that a confirmation applies; the size is whole.
  std::u16string chosenFontName;
  int16_t chosenFontSize = 0;

  // Opens at the main window's top-left corner and shows the current settings.
  void Form_Load() override;
  // The close box closes it like Cancel.
  void Form_QueryUnload() override;
  // Any change of the default-net box's text is undone: it shows the default net again.
  void cmbDefaultNet_Change();
  // A net chosen from the default-net list: the focus goes to OK.
  void cmbDefaultNet_Click();
  // The temporary change is offered only while the window geometry is not saved at exit.
  void chkNewWindowSize_Click();
  // The font dialog; its choice is applied on confirmation.
  void cmdFontChange_Click();
  // The net definitions dialog on the working copy of the net table.
  void cmdNetEnv_Click();
  // OK applies and writes the settings file, the temporary change applies, Cancel only closes.
  void cmdOKCAN_Click(int16_t index);

 private:
  AppState& s_;
};

// The buttons of FrmEnv::cmdOKCAN.
namespace EnvButton {
constexpr int16_t Ok = 0;
constexpr int16_t Temporary = 1;
constexpr int16_t Cancel = 2;
}  // namespace EnvButton

}  // namespace bextu
