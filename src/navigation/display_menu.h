// The Display menu: its entries' captions, what it offers and its entries.
#pragma once

namespace bextu {

class FrmArticle;

// Gives the Display menu, its submenu and its entries their design captions.
void BuildDisplayMenu(FrmArticle& w);

}  // namespace bextu
