#include "files/quit_program.h"

#include "files/file_as_read.h"
#include "files/log_writer.h"
#include "paging/document_journal.h"
#include "paging/page_store.h"
#include "platform/numbers.h"
#include "settings/settings_file.h"
#include "state/app_state.h"
#include "state/up_calls.h"

namespace bextu {
namespace {

int16_t Twips16(int32_t twips) {
  return ToInt16(RoundHalfEven(twips)).value_or(twips < 0 ? -32768 : 32767);
}

}  // namespace

void ExitProgram(AppState& s) {
  if (s.docState == DocState::Changed) {
    const std::u16string path = s.docDir + s.docName;
    // A failed save has shown its own message, and a save the user cancelled because the file
    // changed since it was read wrote nothing; ending now would lose every edit, so the exit
    // stops and the user can save elsewhere.
    if (s.platform.MessageBox(path + u"を保存しますか？", Buttons::YesNo, Icon::None, u"BexTU") ==
            Answer::Yes &&
        (!MayWriteOver(s, path, WriteKind::Replace) || SaveLog(s, path) != kSaveOk)) {
      return;
    }
  }
  QuitProgram(s);
}

void QuitProgram(AppState& s) {
  FrmArticle& w = s.frmArticle;
  // The page file goes first: a failed settings write ends the program on the spot. A clean end
  // leaves no changes to keep, so the journal goes with it.
  RemoveJournal(s);
  ClosePageFile(s);
  if (s.settings.newWindowSize == -1 && w.WindowState != 1) {
    s.settings.windowHeight = Twips16(w.Height);
    s.settings.windowWidth = Twips16(w.Width);
    s.settings.windowTop = Twips16(w.Top);
    s.settings.windowLeft = Twips16(w.Left);
    WriteSettingsAtExit(s, s.iniPath);
  }
  CommonDialog& help = w.CommonDialog1;
  help.HelpFile = s.helpFile;
  help.HelpCommand = CommonDialog::kHelpQuit;
  help.ShowHelp();
  s.platform.EndProgram();
}

}  // namespace bextu
