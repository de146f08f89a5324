// The Help menu: captions, its entries (the help file's contents and the Information box) and
// its key F1.
#include "app/help_menu.h"

#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/menu_captions.h"
#include "state/menu_entries.h"
#include "state/program_info.h"

namespace bextu {

void BuildHelpMenu(FrmArticle& w) {
  w.mnuHelp.Caption = u"ﾍﾙﾌﾟ(&H)";
  // A caption's position is the index that the click handler receives, so the separator takes up a
  // number as well.
  SetCaptions(w.mnuHelpArray, {u"目次(&C)", u"-", u"Information(&I)"});
  w.mnuHelpArray[HelpEntry::Contents].Shortcut = u"F1";
}

int16_t HelpMenuKeyEntry(int16_t keyCode, int16_t shift) {
  // Bits other than Shift, Ctrl and Alt are dropped before the test, so they cannot block F1,
  // while Shift+F1 gives -1.
  const int16_t mods = shift & (Key::ShiftMask | Key::CtrlMask | Key::AltMask);
  return mods == 0 && keyCode == Key::F1 ? HelpEntry::Contents : int16_t{-1};
}

void FrmArticle::mnuHelpArray_Click(int16_t index) {
  if (index == HelpEntry::Contents) {
    // ShowHelp takes no arguments: the file and the command have to be set on the dialog before
    // the call.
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
