// The keys Linux desktop programs give their File, Find and Help commands: Ctrl+O, Ctrl+S,
// Ctrl+P, Ctrl+Q, Ctrl+F and F1. Unlike the Edit menu's shortcuts, which act with the state of the
// last drop-down, each of these computes its menu's availability first, so it does exactly what
// the entry chosen from a fresh drop-down would.
#include "state/frm_article.h"
#include "state/menu_entries.h"

namespace bextu {
namespace {

enum class Menu { None, File, Find, Help };

struct Shortcut {
  Menu menu;
  int16_t entry;
};

Shortcut Lookup(int16_t keyCode, int16_t shift) {
  const int16_t mods = shift & (Key::ShiftMask | Key::CtrlMask | Key::AltMask);
  if (mods == 0 && keyCode == Key::F1) return {Menu::Help, HelpEntry::Contents};
  if (mods != Key::CtrlMask) return {Menu::None, -1};
  switch (keyCode) {
    case 'O':
      return {Menu::File, FileEntry::Open};
    case 'S':
      return {Menu::File, FileEntry::Save};
    case 'P':
      return {Menu::File, FileEntry::Print};
    case 'Q':
      return {Menu::File, FileEntry::Exit};
    case 'F':
      return {Menu::Find, FindEntry::Find};
    default:
      return {Menu::None, -1};
  }
}

}  // namespace

bool FrmArticle::IsDesktopShortcut(int16_t keyCode, int16_t shift) {
  return Lookup(keyCode, shift).menu != Menu::None;
}

void FrmArticle::DesktopShortcut_KeyDown(int16_t keyCode, int16_t shift) {
  const Shortcut key = Lookup(keyCode, shift);
  switch (key.menu) {
    case Menu::None:
      break;
    case Menu::File:
      mnuFile_Click();
      if (mnuFileArray[key.entry].Enabled) mnuFileArray_Click(key.entry);
      break;
    case Menu::Find:
      mnuFind_Click();
      if (mnuFindArray[key.entry].Enabled) mnuFindArray_Click(key.entry);
      break;
    case Menu::Help:
      mnuHelpArray_Click(key.entry);
      break;
  }
}

}  // namespace bextu
