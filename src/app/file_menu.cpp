// The File menu: captions, availability when it drops down, its entries (the file commands of
// files/file_commands.h, printing, the end of the program) and its keys Ctrl+O, S, P and Q.
#include "app/file_menu.h"

#include <exception>

#include "files/file_commands.h"
#include "files/quit_program.h"
#include "paging/document.h"
#include "print/print_job.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/menu_captions.h"
#include "state/menu_entries.h"

namespace bextu {

void BuildFileMenu(FrmArticle& w) {
  w.mnuFile.Caption = u"ﾌｧｲﾙ(&F)";
  SetCaptions(w.mnuFileArray, {u"開く(&O)", u"上書き保存(&S)", u"名前を付けて保存(&N)",
                               u"ｸﾘｯﾌﾟをつけたﾍﾟｰｼﾞを追加保存(&C)", u"読み込み(&R)", u"-",
                               u"印刷(&P)", u"-", u"終了(&X)"});
  w.mnuFileArray[FileEntry::Open].Shortcut = u"Ctrl+O";
  w.mnuFileArray[FileEntry::Save].Shortcut = u"Ctrl+S";
  w.mnuFileArray[FileEntry::Print].Shortcut = u"Ctrl+P";
  w.mnuFileArray[FileEntry::Exit].Shortcut = u"Ctrl+Q";
}

int16_t FileMenuKeyEntry(int16_t keyCode, int16_t shift) {
  if ((shift & (Key::ShiftMask | Key::CtrlMask | Key::AltMask)) != Key::CtrlMask) return -1;
  switch (keyCode) {
    case 'O':
      return FileEntry::Open;
    case 'S':
      return FileEntry::Save;
    case 'P':
      return FileEntry::Print;
    case 'Q':
      return FileEntry::Exit;
    default:
      return -1;
  }
}

// Rules run in order, a later one overriding an earlier.
void FrmArticle::mnuFile_Click() {
  using namespace FileEntry;
  for (int i : {Save, SaveAs, SaveClipped, ReadInto, Print}) mnuFileArray[i].Enabled = true;
  if (s_.docState == DocState::None) {
    for (int i : {Save, SaveAs, ReadInto}) mnuFileArray[i].Enabled = false;
  } else if (s_.docState == DocState::Loaded) {
    mnuFileArray[Save].Enabled = false;
  }
  if (s_.clipCount == 0) mnuFileArray[SaveClipped].Enabled = false;
  if (s_.pageCount == 0) mnuFileArray[Print].Enabled = false;
}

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
