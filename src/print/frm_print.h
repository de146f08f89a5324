// FrmPrint: the print dialog; the user chooses the pages, the left margin and a sheet per page.
#pragma once

#include <array>
#include <cstdint>

#include "platform/controls.h"

namespace bextu {

struct AppState;

class FrmPrint : public Form {
 public:
  explicit FrmPrint(AppState& s);

  Frame fraPrintMode;
  std::array<OptionButton, 3> optPrintMode;  // 0 a range, 1 the shown page, 2 the clipped pages
  std::array<Label, 2> lblPrintPage;
  std::array<TextBox, 2> txtPrintPage;  // 0 first, 1 last page number of the range
  Label lblLineTab;
  TextBox txtLineTab;
  CheckBox chkPrint;
  std::array<CommandButton, 2> cmdOKCAN;  // 0 OK, 1 Cancel

  // Opens at the main window's top-left corner with the whole document and the shown page chosen.
  void Form_Load() override;
  // The focus goes to OK.
  void Form_Activate() override;
  // The close box closes it; nothing is printed.
  void Form_QueryUnload() override;
  // A range enables both page boxes; the other choices disable them.
  void optPrintMode_Click(int16_t index);
  // The whole number in a box is selected.
  void txtPrintPage_GotFocus(int16_t index);
  // The first page is kept within the document, the last page within it and not below the first.
  void txtPrintPage_LostFocus(int16_t index);
  // Enter corrects the page as leaving the box does and moves on; Down puts the caret at the start.
  void txtPrintPage_KeyDown(int16_t index, int16_t& keyCode, int16_t shift);
  // The whole number in the margin box is selected.
  void txtLineTab_GotFocus();
  // The margin is written as the number it reads as.
  void txtLineTab_LostFocus();
  // Enter writes the margin as its number and moves on to OK; Down puts the caret at the start.
  void txtLineTab_KeyDown(int16_t& keyCode, int16_t shift);
  // OK prints through the progress window, then closes; Cancel only closes.
  void cmdOKCAN_Click(int16_t index);

 private:
  AppState& s_;
};

}  // namespace bextu
