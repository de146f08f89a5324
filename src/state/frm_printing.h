// FrmPrinting: the progress window of the print job, which runs in its Activate event.
#pragma once

#include "platform/controls.h"

namespace bextu {

struct AppState;

class FrmPrinting : public Form {
 public:
  explicit FrmPrinting(AppState& s);

  Label lblPrintInfo;
  CommandButton cmdCAN;  // default and cancel button

  // Centred on the screen.
  void Form_Load() override;
  // Prints the pages chosen in the print dialog, then closes.
  void Form_Activate() override;
  // Closing the window asks the job to stop before the next page.
  void Form_QueryUnload() override;
  // Asks the job to stop before the next page.
  void cmdCAN_Click();

 private:
  AppState& s_;
};

}  // namespace bextu
