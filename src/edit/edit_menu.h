// The Edit menu: its entries' captions, what it offers, its commands and its keys.
#pragma once

namespace bextu {

class FrmArticle;

// Gives the Edit menu and its entries their design captions and shortcut labels.
void BuildEditMenu(FrmArticle& w);

}  // namespace bextu
