// The File menu: its entries' captions, what it offers, its entries and its keys.
#pragma once

#include <cstdint>

namespace bextu {

class FrmArticle;

// Gives the File menu and its entries their design captions and shortcut labels.
void BuildFileMenu(FrmArticle& w);

// The File entry whose desktop key (Ctrl+O, Ctrl+S, Ctrl+P, Ctrl+Q) the key is, or -1.
int16_t FileMenuKeyEntry(int16_t keyCode, int16_t shift);

}  // namespace bextu
