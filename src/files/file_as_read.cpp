#include "files/file_as_read.h"

#include <optional>
#include <string>

#include "navigation/log_following.h"
#include "paging/document.h"
#include "paging/log_follow.h"
#include "platform/file_identity.h"
#include "platform/text.h"
#include "state/app_state.h"

namespace bextu {

bool MayWriteOver(AppState& s, std::u16string_view path, WriteKind kind) {
  if (!s.docRead) return true;
  const std::optional<FileIdentity> now = IdentityAt(ToFsPath(path));
  // No file there: nothing written since can be lost. A file that cannot be asked is left to
  // the write, which reports it.
  if (!now) return true;
  // The document's file under its own name, or under another name of the same file.
  const bool documentsFile = path == s.docDir + s.docName || now->SameFile(*s.docRead);
  // A followed log has its own question, which stands for this one.
  if (documentsFile && s.follower && kind == WriteKind::Replace) {
    return MayReplaceFollowed(s, path);
  }
  if (!documentsFile || *now == *s.docRead) return true;
  std::u16string text(path);
  text += kind == WriteKind::Append ? u"は読み込んだ後に変更されています。追加保存しますか？"
                                    : u"は読み込んだ後に変更されています。上書きしますか？";
  return s.platform.MessageBox(text, Buttons::OkCancel, Icon::None, u"bexTU") == Answer::Ok;
}

void NoteSaved(AppState& s, std::u16string_view path) {
  if (path != s.docDir + s.docName) return;
  s.docRead = IdentityAt(ToFsPath(path));
  // Saved under a new name, the document is that file's, which nothing writes.
  if (s.follower && s.follower->Path() != ToFsPath(path)) {
    EndFollowing(s);
    UpdateCaption(s);
  }
}

}  // namespace bextu
