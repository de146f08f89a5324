// The Find menu: its entries' captions, what it offers, its search entries and its key.
#pragma once

#include <cstdint>

namespace bextu {

class FrmArticle;

// Gives the Find menu and its entries their design captions and shortcut labels.
void BuildFindMenu(FrmArticle& w);

// The Find entry whose desktop key (Ctrl+F) the key is, or -1.
int16_t FindMenuKeyEntry(int16_t keyCode, int16_t shift);

}  // namespace bextu
