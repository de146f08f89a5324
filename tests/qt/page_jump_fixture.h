// The page jump dialog on screen over a skin test's state, opened as the Find menu opens it.
#pragma once

#include "navigation/frm_page_jump.h"
#include "qt/page_jump_dialog.h"
#include "qt/skin.h"
#include "state/app_state.h"

namespace bextu {

struct PageJumpOnScreen {
  PageJumpOnScreen(AppState& s, Skin& skin) : skin(skin), form(s), dialog(form, skin) {}

  // Loads the form with the number " 1" and shows it in the model, and mirrors it.
  void Open() {
    EnsureLoaded(form);
    form.txtNewPage.SetText(u" 1");
    form.Visible = true;
    dialog.render();
  }
  // Shows the dialog and activates its form, which selects the number.
  void Show() {
    dialog.show();
    skin.dispatch([this] { form.Form_Activate(); });
  }

  Skin& skin;
  FrmPageJump form;
  PageJumpDialog dialog;
};

}  // namespace bextu
