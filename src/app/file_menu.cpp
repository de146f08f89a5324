// The File menu's entries: the file commands, printing and the end of the program.
#include <exception>

#include "files/file_commands.h"
#include "files/quit_program.h"
#include "paging/document.h"
#include "print/print_job.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/menu_entries.h"

namespace bextu {

void FrmArticle::mnuFileArray_Click(int16_t index) {
  // Exit returns only when the save asked for failed: the document stays open.
  if (index == FileEntry::Exit) return ExitProgram(s_);
  // An error inside a command ends it without a message; the caption is refreshed after every
  // command all the same. The end of the program passes on.
  try {
    if (index == FileEntry::Print) {
      OpenPrintDialog(s_);
    } else {
      RunFileCommand(s_, index);
    }
  } catch (const std::exception&) {
  }
  UpdateCaption(s_);
}

}  // namespace bextu
