// FrmPrinting: the progress window of the print job, which runs in its Activate event.
#pragma once

#include "platform/controls.h"

namespace bextu {

struct AppState;
class FrmPrint;

class FrmPrinting : public Form {
 public:
  // `dialog` is the print dialog that opened it, whose choices the job prints.
  FrmPrinting(AppState& s, const FrmPrint& dialog);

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
  const FrmPrint& dialog_;
};

}  // namespace bextu
