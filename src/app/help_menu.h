// The Help menu: its entries' captions, its entries and its key.
#pragma once

#include <cstdint>

namespace bextu {

class FrmArticle;

// Gives the Help menu and its entries their design captions and shortcut labels.
void BuildHelpMenu(FrmArticle& w);

// The Help entry whose desktop key (F1) the key is, or -1.
int16_t HelpMenuKeyEntry(int16_t keyCode, int16_t shift);

}  // namespace bextu
