// The main window's menu bar: the list of its menus, each of which builds its entries and names
// its keys in its own file, and the desktop's keys routed to the menu that names them.
#include "app/file_menu.h"
#include "app/help_menu.h"
#include "app/options_menu.h"
#include "edit/edit_menu.h"
#include "navigation/display_menu.h"
#include "search/find_menu.h"
#include "state/frm_article.h"
#include "state/up_calls.h"

namespace bextu {

void BuildMenuTree(FrmArticle& w) {
  BuildFileMenu(w);
  BuildEditMenu(w);
  BuildFindMenu(w);
  BuildDisplayMenu(w);
  BuildOptionsMenu(w);
  BuildHelpMenu(w);
}

bool FrmArticle::IsDesktopShortcut(int16_t keyCode, int16_t shift) {
  return FileMenuKeyEntry(keyCode, shift) >= 0 || FindMenuKeyEntry(keyCode, shift) >= 0 ||
         HelpMenuKeyEntry(keyCode, shift) >= 0;
}

// Unlike the Edit menu's shortcuts, which act with the state of the last drop-down, a desktop key
// computes its menu's availability first, so it does exactly what the entry chosen from a fresh
// drop-down would.
void FrmArticle::DesktopShortcut_KeyDown(int16_t keyCode, int16_t shift) {
  if (const int16_t entry = FileMenuKeyEntry(keyCode, shift); entry >= 0) {
    mnuFile_Click();
    if (mnuFileArray[entry].Enabled) mnuFileArray_Click(entry);
  } else if (const int16_t find = FindMenuKeyEntry(keyCode, shift); find >= 0) {
    mnuFind_Click();
    if (mnuFindArray[find].Enabled) mnuFindArray_Click(find);
  } else if (const int16_t help = HelpMenuKeyEntry(keyCode, shift); help >= 0) {
    mnuHelpArray_Click(help);
  }
}

}  // namespace bextu
