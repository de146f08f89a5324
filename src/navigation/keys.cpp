// The main window's keys, seen before the focused control: moves, view toggle, page pick.
#include "navigation/display_switch.h"
#include "navigation/navigation.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "view/page_view.h"

namespace bextu {
namespace {

void ToggleView(AppState& s) {
  if (s.displayMode == DisplayMode::HeaderList) {
    SwitchToArticleView(s);
  } else {
    SwitchToHeaderView(s);
  }
  UpdatePageInfo(s);
}

}  // namespace

void FrmArticle::Form_KeyDown(int16_t& keyCode, int16_t shift) {
  // The Edit menu's shortcuts act as the menu's last drop-down left their entries, whatever the
  // focused text box would do with the key itself.
  const int16_t entry = EditShortcutEntry(keyCode, shift);
  if (entry >= 0) {
    // Cleared for a disabled entry too, so that a disabled Paste does not still reach the text box
    // as Ctrl+V.
    keyCode = 0;
    if (mnuEditArray[entry].Enabled) mnuEditArray_Click(entry);
    return;
  }
  // Tested after the shortcuts, which therefore work with no pages too.
  if (s_.pageCount == 0) return;
  const bool headerList = s_.displayMode == DisplayMode::HeaderList;
  const bool modified = (shift & (Key::ShiftMask | Key::CtrlMask | Key::AltMask)) != 0;
  // F2 to F9 give moves 0 to 7: F2 is 0 (BackFive), F9 is 7 (ToggleClip).
  if (keyCode > Key::F1 && keyCode <= Key::F1 + 8) {
    MovePage(s_, static_cast<int16_t>(keyCode - Key::F1 - 1));
  } else if (keyCode == Key::Up && headerList) {
    MovePage(s_, Move::Previous);
    // MovePage has already moved; clearing the key keeps the list's caret from moving as well.
    keyCode = 0;
  } else if (keyCode == Key::Down && headerList) {
    MovePage(s_, Move::Next);
    keyCode = 0;
  } else if (keyCode == Key::Home || (keyCode == Key::Return && modified)) {
    // Return with Shift, Ctrl or Alt is taken here, so the next branch sees only the plain key.
    ToggleView(s_);
  } else if (keyCode == Key::Return && headerList) {
    PickPageAtCaret(s_);
  } else if (keyCode == Key::Delete && (s_.editEnabled == 0 || headerList)) {
    keyCode = 0;
  }
}

void FrmArticle::Form_KeyUp(int16_t& keyCode, int16_t) {
  if (s_.pageCount == 0 || s_.displayMode != DisplayMode::HeaderList) return;
  // Form_KeyDown passes PageUp and PageDown on to the focused control, so the page info waits for
  // the release, when the key has acted.
  if (keyCode == Key::PageUp || keyCode == Key::PageDown || keyCode == Key::Up ||
      keyCode == Key::Down) {
    UpdatePageInfo(s_);
  }
}

}  // namespace bextu
