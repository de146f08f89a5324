/*
 * Passes the caller's text unchanged to the platform's message box.
 */
#include "state/failure_box.h"

#include "state/app_state.h"

namespace bextu {

void ShowFailure(AppState& s, std::u16string_view text) {
  s.platform.MessageBox(text, Buttons::Ok, Icon::Exclamation, u"bexTU:メッセージ");
}

}  // namespace bextu
