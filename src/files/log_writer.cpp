#include "files/log_writer.h"

#include <filesystem>

#include "edit/commit_edit.h"
#include "paging/page_store.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/failure_box.h"

namespace bextu {
namespace {

// Encoded pages are handed to the file in blocks of about this size.
constexpr size_t kWriteBlock = 1 << 20;

// Writes every page in order into a replacement of `path` and puts it in place; false on any
// failure.
bool WritePages(AppState& s, std::u16string_view path) {
  FileReplacement file;
  if (file.Begin(ToFsPath(path)) != 0) return false;
  std::filesystem::path backup;
  if (file.TargetExists() && s.settings.logBackUp == -1) {
    const std::optional<std::u16string> name = BackupName(path);
    // A file whose own name is its backup name cannot keep a backup: the save is refused.
    if (!name || *name == path) return false;
    backup = ToFsPath(*name);
  }
  // The pages' stored CP932 bytes are the encoding of their texts: copied as they are, they are
  // what converting each fetched text would give, and a page read from a log and not edited
  // keeps its file's bytes exactly.
  std::string bytes;
  for (int16_t p = 0; p <= s.lastPage; ++p) {
    ReadPageBytes(s, p, bytes);
    if (bytes.size() < kWriteBlock) continue;
    if (file.Write(bytes) != 0) return false;
    bytes.clear();
  }
  return file.Write(bytes) == 0 && file.Commit(backup) == 0;
}

// The lines of the clipped pages, each with CR LF, as CP932.
std::string ClippedLines(AppState& s) {
  std::string bytes;
  for (int16_t p = 0; p <= s.lastPage; ++p) {
    int16_t position = p;
    FetchPage(s, position);
    if (s.clipFlag == ClipMark::None || s.articleText.empty()) continue;
    const int32_t length = static_cast<int32_t>(ByteLength(s.articleText));
    int32_t at = 1;
    while (at <= length) {
      EncodeCp932(NextLine(s.articleText, at), bytes);
      bytes += "\r\n";
    }
  }
  return bytes;
}

std::u16string Failed(AppState& s, std::u16string_view path) {
  ShowFailure(s, std::u16string(path) + u"の保存に失敗しました。");
  return u"NG";
}

}  // namespace

std::optional<std::u16string> BackupName(std::u16string_view path) {
  const size_t n = path.size();
  for (size_t keep = 3; keep >= 1; --keep) {
    if (n < keep + 1 || path[n - keep - 1] != u'.') continue;
    // A folder separator after the dot: the dot belongs to a folder, not to an extension.
    if (path.substr(n - keep).find(kFolderSeparator) != std::u16string_view::npos) return {};
    return std::u16string(path.substr(0, n - keep)) + u"BAK";
  }
  return {};
}

std::u16string SaveLog(AppState& s, std::u16string_view path) {
  s.frmArticle.SetMousePointer(MousePointer::Hourglass);
  CommitEdit(s);
  const bool ok = WritePages(s, path);
  s.frmArticle.SetMousePointer(MousePointer::Default);
  return ok ? u"OK" : Failed(s, path);
}

std::u16string SaveClippedPages(AppState& s, std::u16string_view path) {
  s.frmArticle.SetMousePointer(MousePointer::Hourglass);
  CommitEdit(s);
  const bool ok = AppendToFile(ToFsPath(path), ClippedLines(s)) == 0;
  s.frmArticle.SetMousePointer(MousePointer::Default);
  return ok ? u"OK" : Failed(s, path);
}

}  // namespace bextu
