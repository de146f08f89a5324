// The File menu's file commands: open, save, save as, append clipped pages and read into; files
// dropped on the main window open as Open does.
#include "files/file_commands.h"

#include <string_view>
#include <vector>

#include "files/file_as_read.h"
#include "files/insert_log_file.h"
#include "files/log_writer.h"
#include "files/split_path.h"
#include "paging/document.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/menu_entries.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

constexpr int32_t kFileFlags = 2621444;    // explorer style, long names, no read-only box
constexpr int32_t kSaveAsFlags = 2621446;  // the same, asking before a file is replaced

// Points the file dialog at the default log folder with the log pattern, when a folder is set;
// otherwise the dialog keeps what an earlier command set.
void PrepareDialog(AppState& s) {
  const Settings& t = s.settings;
  if (t.defaultLogDir.empty()) return;
  CommonDialog& d = s.frmArticle.CommonDialog1;
  d.InitDir = t.defaultLogDir;
  d.Filter = u"Log Files(" + t.logFilePattern + u")|" + t.logFilePattern + u"|All Files(*.*)|*.*";
}

// Shows a file dialog preset with the empty name and splits its result; a cancel leaves the
// name empty.
void AskForFile(AppState& s, std::u16string_view title, int32_t flags, bool save) {
  CommonDialog& d = s.frmArticle.CommonDialog1;
  s.splitName.clear();
  d.FileName = s.splitName;
  d.DialogTitle = title;
  d.Flags = flags;
  if (save) {
    (void)d.ShowSave();  // a cancel leaves FileName empty, as the caller checks
  } else {
    (void)d.ShowOpen();  // a cancel leaves FileName empty, as the caller checks
  }
  SplitPath(s, d.FileName);
}

// Opens the log named by splitDir and splitName: the document is discarded, changed or not, and
// the log paged through the paging dialog.
void OpenSplitPath(AppState& s) {
  if (s.splitDir.empty() || s.splitName.empty()) return;
  CloseDocument(s);
  s.pendingDir = s.splitDir;
  s.pendingName = s.splitName;
  ShowReadLog(s);
  s.docDir = s.splitDir;
  s.docName = s.splitName;
}

void OpenLog(AppState& s) {
  AskForFile(s, u"bexTU:ファイルオープン", kFileFlags, false);
  OpenSplitPath(s);
}

// Saves into the open document's folder under the name chosen in the dialog.
void SaveOver(AppState& s) {
  CommonDialog& d = s.frmArticle.CommonDialog1;
  d.FileName = s.splitName;
  d.DialogTitle = u"bexTU:保存";
  d.Flags = kFileFlags;
  if (!d.ShowSave()) return;
  SplitPath(s, d.FileName);
  const std::u16string path = s.docDir + s.splitName;
  if (!MayWriteOver(s, path, WriteKind::Replace) || SaveLog(s, path) != kSaveOk) return;
  s.docState = DocState::Loaded;
  NoteSaved(s, path);
}

void SaveUnderNewName(AppState& s) {
  AskForFile(s, u"bexTU:新規保存", kSaveAsFlags, true);
  if (s.splitName.empty()) return;
  const std::u16string path = s.splitDir + s.splitName;
  if (!MayWriteOver(s, path, WriteKind::Replace) || SaveLog(s, path) != kSaveOk) return;
  s.docDir = s.splitDir;
  s.docName = s.splitName;
  s.docState = DocState::Loaded;
  NoteSaved(s, path);
}

void AppendClipped(AppState& s) {
  AskForFile(s, u"bexTU:ｸﾘｯﾌﾟﾍﾟｰｼﾞ保存", kFileFlags, true);
  if (s.splitName.empty()) return;
  const std::u16string path = s.splitDir + s.splitName;
  // The open log appended to no longer holds what the document read: the next save over it asks.
  if (!MayWriteOver(s, path, WriteKind::Append)) return;
  (void)SaveClippedPages(s, path);  // a failure has been told the user
}

void ReadFileInto(AppState& s) {
  AskForFile(s, u"bexTU:ファイル読み込み", kFileFlags, false);
  if (s.splitName.empty()) return;
  // A read that failed has left the document as it was, and its state with it.
  if (InsertLogFile(s, s.splitDir + s.splitName) == 0) s.docState = DocState::Changed;
}

}  // namespace

void RunFileCommand(AppState& s, int16_t index) {
  using namespace FileEntry;
  if (index >= Open && index <= ReadInto) PrepareDialog(s);
  switch (index) {
    case Open:
      return OpenLog(s);
    case Save:
      return SaveOver(s);
    case SaveAs:
      return SaveUnderNewName(s);
    case SaveClipped:
      return AppendClipped(s);
    case ReadInto:
      return ReadFileInto(s);
    default:
      return;
  }
}

void FrmArticle::Form_DropFiles(const std::vector<std::u16string>& paths) {
  if (paths.empty()) return;
  SplitPath(s_, paths.front());
  OpenSplitPath(s_);
  UpdateCaption(s_);
}

}  // namespace bextu
