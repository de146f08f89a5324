// Stands in for the up-call BuildMenuTree (app/) in the link checks of the layers below it.
#include <cstdlib>

#include "state/up_calls.h"

void bextu::BuildMenuTree(FrmArticle&) {
  std::abort();
}
