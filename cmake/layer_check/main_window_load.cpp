// Stands in for the up-call FrmArticle::Form_Load (app/) in the link checks of the layers below it.
#include <cstdlib>

#include "state/frm_article.h"

void bextu::FrmArticle::Form_Load() {
  std::abort();
}
