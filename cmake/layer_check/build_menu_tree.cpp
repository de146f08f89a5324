// Stands in for the up-call BuildMenuTree (app/menu_bar.cpp) in the link checks of the layers
// below it.
#include <cstdlib>

#include "state/up_calls.h"

void bextu::BuildMenuTree(FrmArticle&) {
  std::abort();
}
