// The print job: the chosen pages printed one by one, each after one yield to the event loop.
#pragma once

#include <cstdint>

#include "platform/controls.h"

namespace bextu {

struct AppState;

// Prints the page at `page` with every line starting at print column `margin`, naming it in the
// progress window's label `progress`; -1 when the job is to stop (the user cancelled, or a printer
// failure that has been reported).
[[nodiscard]] int16_t PrintPage(AppState& s, int16_t page, int16_t margin, Label& progress);

// Ends the print document and sends it: a failure is reported, and a PDF written for want of a
// printer is named to the user.
void EndPrintDocument(AppState& s);

// The Print entry of the File menu: writes back a pending edit and shows the print dialog.
void OpenPrintDialog(AppState& s);

}  // namespace bextu
