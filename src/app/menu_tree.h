// The main window's menu tree: captions with their access keys, separators and shortcut keys.
#pragma once

#include <cstdint>

namespace bextu {

class FrmArticle;

// Gives every menu and menu entry of the main window its design caption and shortcut.
void BuildMenuTree(FrmArticle& w);

}  // namespace bextu
