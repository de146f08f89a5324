// The Help menu: the help file's contents and the Information box.
#include "app/app_state.h"
#include "app/frm_article.h"

namespace bextu {

void FrmArticle::mnuHelpArray_Click(int16_t index) {
  if (index == 0) {
    CommonDialog1.HelpFile = s_.helpFile;
    CommonDialog1.HelpCommand = CommonDialog::kHelpContents;
    CommonDialog1.ShowHelp();
  } else if (index == 2) {
    s_.platform.MessageBox(
        u"bexTU Version 2.03\n"
        u"Copyright (C) 2026 the bexTU developers\n"
        u"\n"
        u"\n"
        u"試用と助言をくださった皆様に感謝します。\n"
        u"画面は Qt で作られています。Qt の開発者の皆様に感謝します。",
        Buttons::Ok, Icon::None, u"bexTU:Information");
  }
}

}  // namespace bextu
