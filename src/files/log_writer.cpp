#include "files/log_writer.h"

#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <new>

#include "edit/commit_edit.h"
#include "paging/document_journal.h"
#include "paging/page_store.h"
#include "platform/byte_digest.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "platform/text_codec.h"
#include "state/app_state.h"
#include "state/failure_box.h"

namespace bextu {
namespace {

namespace fs = std::filesystem;

// Bytes are handed to the file in blocks of about this size.
constexpr size_t kWriteBlock = size_t{1} << 20;

// Gathers small pieces into blocks for a file; a piece of a block or more goes on at once, so
// that nothing larger than a block is held.
class BlockWriter {
 public:
  // Writes to a replacement's new contents, or at the end of a file appended to in place.
  explicit BlockWriter(FileReplacement& file)
      : write_([&file](std::string_view bytes) { return file.Write(bytes).Code(); }) {}
  explicit BlockWriter(FileAppend& file)
      : write_([&file](std::string_view bytes) { return file.Write(bytes).Code(); }) {}

  // Adds `bytes` to the contents; 0 or the file's error.
  [[nodiscard]] int Add(std::string_view bytes) {
    if (block_.size() + bytes.size() > kWriteBlock) {
      if (const int error = Flush(); error != 0) return error;
    }
    if (bytes.size() >= kWriteBlock) return write_(bytes);
    block_.append(bytes);
    return 0;
  }
  // Hands what is gathered to the file; 0 or the file's error.
  [[nodiscard]] int Flush() {
    const int error = write_(block_);
    block_.clear();
    return error;
  }

 private:
  std::function<int(std::string_view)> write_;
  std::string block_;
};

// Runs a writer's work; a failed allocation fails it like a failed write, and the replacement
// being written is discarded on the way out.
[[nodiscard]] bool Attempt(const std::function<bool()>& work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Writes every page in order into a replacement of `path` and puts it in place, `saved` told
// what was written; false on any failure.
[[nodiscard]] bool WritePages(AppState& s, std::u16string_view path, SavedPages& saved) {
  FileReplacement file;
  if (file.Begin(ToFsPath(path)).Failed()) return false;
  fs::path backup;
  if (file.TargetExists() && s.settings.logBackUp == -1) {
    const std::optional<std::u16string> name = BackupName(path);
    // A file whose own name is its backup name cannot keep a backup: the save is refused.
    if (!name || *name == path) return false;
    backup = ToFsPath(*name);
  }
  // The pages' stored bytes are the encoding of their texts in the document's encoding: copied
  // as they are, they are what converting each fetched text would give, and a page read from a
  // log and not edited keeps its file's bytes exactly. A log that began with the UTF-8
  // byte-order mark begins with it again.
  BlockWriter out(file);
  ByteDigest digest;
  int64_t pageSize = 0;
  const PageBytesSink sink = [&](std::string_view piece) {
    digest.Add(piece);
    pageSize += static_cast<int64_t>(piece.size());
    return out.Add(piece);
  };
  if (PageStoreOf(s).ByteOrderMark() && sink(kUtf8Bom) != 0) return false;
  saved.size = pageSize;
  for (int16_t p = 0; p <= s.lastPage; ++p) {
    pageSize = 0;
    if (ReadPageBytes(s, p, sink) != 0) return false;
    saved.pageBytes.push_back(static_cast<int32_t>(pageSize));
    saved.size += pageSize;
  }
  saved.digest = digest.Value();
  if (out.Flush() != 0) return false;
  // A journal left by a run killed after the rename then says that its changes were saved.
  static_cast<void>(MarkJournalSaved(s, path, saved));  // without the mark it is only offered
  return !file.Commit(backup).Failed();
}

// Copies the present contents of the file at `path` to `out`; 0 or the error.
[[nodiscard]] int CopyContents(const fs::path& path, BlockWriter& out) {
  FileHandle in = OpenRegularFile(path, O_RDONLY);
  if (!in.IsOpen()) return errno;
  std::string buffer(kWriteBlock, '\0');
  for (;;) {
    const ssize_t n = ReadSome(in.Get(), buffer.data(), buffer.size());
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (const int error = out.Add(std::string_view(buffer.data(), static_cast<size_t>(n)));
        error != 0) {
      return error;
    }
  }
}

// Keeps in `tail` the last two bytes of what went by, `piece` the latest.
void KeepTail(std::string& tail, std::string_view piece) {
  tail.append(piece.substr(piece.size() > 2 ? piece.size() - 2 : 0));
  tail.erase(0, tail.size() > 2 ? tail.size() - 2 : 0);
}

// Writes the clipped pages' lines, each ending in CR LF, to `out`; false on any failure. The
// lines are the pages' stored bytes, so that they are the bytes a save writes for those pages.
[[nodiscard]] bool WriteClippedLines(AppState& s, BlockWriter& out) {
  std::string tail;
  const PageBytesSink sink = [&](std::string_view piece) {
    KeepTail(tail, piece);
    return out.Add(piece);
  };
  for (int16_t p = 0; p <= s.lastPage; ++p) {
    if (StoredClipFlag(s, p) == ClipMark::None) continue;
    tail.clear();
    if (ReadPageBytes(s, p, sink) != 0) return false;
    // A page's last line that an edit left without its line end gets one.
    if (!tail.empty() && tail != "\r\n" && out.Add("\r\n") != 0) return false;
  }
  return out.Flush() == 0;
}

// Appends the clipped pages' lines to the file at `path`. Where it can, it writes the file's old
// contents and the lines into a replacement and puts it in place: a kill at any moment leaves
// the old file or the whole new one, and a new file appears only whole. A file that cannot be
// replaced (a sticky folder that lets only its owner replace it, a folder that cannot be
// written) or that has other hard links, which would keep the old contents, is appended to in
// place, as the shell's >> does, and cut back if the append fails. False on any failure.
[[nodiscard]] bool AppendPages(AppState& s, std::u16string_view path) {
  const fs::path target = ToFsPath(path);
  FileReplacement file;
  const int begun = file.Begin(target).Code();
  if (begun == 0 && !file.HasOtherNames()) {
    BlockWriter out(file);
    if (file.TargetExists() && CopyContents(target, out) != 0) return false;
    return WriteClippedLines(s, out) && !file.Commit().Failed();
  }
  if (!file.TargetExists() || (begun != 0 && file.Replaceable())) return false;
  FileAppend append;
  if (append.Begin(target).Failed()) return false;
  BlockWriter out(append);
  return WriteClippedLines(s, out) && !append.Commit().Failed();
}

std::u16string Failed(AppState& s, std::u16string_view path) {
  ShowFailure(s, std::u16string(path) + u"の保存に失敗しました。");
  return std::u16string(kSaveFailed);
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
  SavedPages saved;
  const bool ok = Attempt([&] {
    CommitEdit(s);
    return WritePages(s, path, saved);
  });
  s.frmArticle.SetMousePointer(MousePointer::Default);
  if (!ok) return Failed(s, path);
  RebaseJournal(s, path, saved);
  return std::u16string(kSaveOk);
}

std::u16string SaveClippedPages(AppState& s, std::u16string_view path) {
  s.frmArticle.SetMousePointer(MousePointer::Hourglass);
  const bool ok = Attempt([&] {
    CommitEdit(s);
    return AppendPages(s, path);
  });
  s.frmArticle.SetMousePointer(MousePointer::Default);
  return ok ? std::u16string(kSaveOk) : Failed(s, path);
}

}  // namespace bextu
