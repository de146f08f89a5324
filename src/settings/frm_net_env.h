// FrmNetEnv: the net definitions dialog. It edits its own copy of the environment dialog's
// working net table and hands it back on OK only.
#pragma once

#include <array>
#include <cstdint>

#include "platform/controls.h"
#include "state/app_state.h"

namespace bextu {

class FrmEnv;

class FrmNetEnv : public Form {
 public:
  // `opener`, when given, is the environment dialog whose default-net box OK refreshes.
  explicit FrmNetEnv(AppState& s, FrmEnv* opener = nullptr);

  Label lblNetName;
  ComboBox cmbNetName;
  std::array<CommandButton, 2> cmdNewNet;  // see NetButton
  Label lblLogFilePrefix;
  TextBox txtLogFilePrefix;
  Label lblSeparetior;
  ListBox lstSeparator;
  std::array<CommandButton, 2> cmdSepEdit;  // see SepEditButton
  Label lblSeparatorEdit;
  TextBox txtSeparatorEdit;
  CommandButton cmdOK;      // cmdOK(0)
  CommandButton cmdCancel;  // cmdCancel(1)

  // The dialog's working copy of envNets.
  NetTable dialogNets;
  // The free slot that a new net being named will take.
  int16_t newNetSlot = 0;

  // Opens at the main window's top-left corner and shows selectedNet.
  void Form_Load() override;
  // The close box closes it like Cancel.
  void Form_QueryUnload() override;
  // A net chosen from the net-name list: the shown net is stored and the chosen one shown.
  void cmbNetName_Click();
  // 0 adds a net through the new-net dialog, 1 deletes the shown net.
  void cmdNewNet_Click(int16_t index);
  // A separator line chosen: it goes into the edit box.
  void lstSeparator_Click();
  // 0 copies the chosen line into the edit box, 1 writes the edit box into the chosen line.
  void cmdSepEdit_Click(int16_t index);
  // Enter writes the edit box into the chosen line and is taken (set to 0).
  void txtSeparatorEdit_KeyDown(int16_t& keyCode, int16_t shift);
  // Hands the nets back to the environment dialog and closes.
  void cmdOK_Click(int16_t index);
  // Closes, dropping every change.
  void cmdCancel_Click(int16_t index);

  // A name confirmed in the new-net dialog: the new net takes the free slot.
  void TakeNewNet(const std::u16string& name);

 private:
  // Shows dialogNets[selectedNet] in the controls.
  void ShowNet();
  // Copies the prefix and the separator lines into dialogNets[selectedNet].
  void StoreNet();
  // The box's text names the shown net; the name list is rebuilt and the net shown.
  void TakeNameAndShow();
  // The chosen line of the separator list, or null when none is chosen.
  std::u16string* ChosenLine();

  AppState& s_;
  FrmEnv* opener_;
};

// The buttons of FrmNetEnv::cmdNewNet and FrmNetEnv::cmdSepEdit.
namespace NetButton {
constexpr int16_t New = 0;
constexpr int16_t Delete = 1;
}  // namespace NetButton
namespace SepEditButton {
constexpr int16_t Edit = 0;
constexpr int16_t Confirm = 1;
}  // namespace SepEditButton

// The line that the separator list shows for an empty separator.
inline constexpr char16_t kNoSeparator[] = u"(non)";

}  // namespace bextu
