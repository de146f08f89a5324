// The Help menu: the help file's contents and the Information box.
#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/menu_entries.h"
#include "state/program_info.h"

namespace bextu {

// F1 also arrives here, without an availability check. An index that is neither entry, such as the
// separator's, does nothing.
void FrmArticle::mnuHelpArray_Click(int16_t index) {
  if (index == HelpEntry::Contents) {
    // InitProgram chose this path: the installed data folder if found, otherwise the program's
    // folder.
    CommonDialog1.HelpFile = s_.helpFile;
    CommonDialog1.HelpCommand = CommonDialog::kHelpContents;
    CommonDialog1.ShowHelp();
  } else if (index == HelpEntry::Information) {
    std::u16string text(kVersionLine);
    text += u"\n";
    text += kNoticeLine;
    text +=
        u"\n\n\n"
        u"試用と助言をくださった皆様に感謝します。\n"
        u"画面は Qt で作られています。Qt の開発者の皆様に感謝します。";
    s_.platform.MessageBox(text, Buttons::Ok, Icon::None, u"bexTU:Information");
  }
}

}  // namespace bextu
