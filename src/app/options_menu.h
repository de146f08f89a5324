// The Options menu: its entries' captions, what it offers and its entries.
#pragma once

namespace bextu {

class FrmArticle;

// Gives the Options menu, its entries and its submenus their design captions.
void BuildOptionsMenu(FrmArticle& w);

}  // namespace bextu
