#include "navigation/log_following.h"

#include <string>

#include "edit/commit_edit.h"
#include "paging/document.h"
#include "paging/document_journal.h"
#include "paging/log_follow.h"
#include "paging/page_store.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/failure_box.h"
#include "state/kept_doc_state.h"
#include "view/page_view.h"

namespace bextu {
namespace {

std::u16string DocumentPath(const AppState& s) {
  return s.docDir + s.docName;
}

// The message of a stop, naming the log.
std::u16string StopMessage(const AppState& s, FollowStop stop, int error) {
  std::u16string text = DocumentPath(s);
  switch (stop) {
    case FollowStop::Truncated:
      return text + u"が短くなったか書き換えられたため、追従を終了しました。";
    case FollowStop::Replaced:
      return text + u"が移動されたか別のファイルに置き換えられたため、追従を終了しました。";
    case FollowStop::Deleted:
      return text + u"が削除されたため、追従を終了しました。";
    case FollowStop::PageLimit:
      return text + u"のページ数が上限の5000に達したため、追従を終了しました。";
    default:
      return text + u"の追従に失敗しました。" + DecimalText(error);
  }
}

// Shows what a check changed: the shown page again when the check changed it, in the article view
// and without an edit, else only the page count.
void ShowChanges(AppState& s, bool shownChanged) {
  KeptDocState kept(s);
  if (s.currentPage > s.lastPage) s.currentPage = s.lastPage < 0 ? int16_t{0} : s.lastPage;
  if (shownChanged && s.displayMode == DisplayMode::Article &&
      s.pageEdited != PendingChange::Unwritten) {
    TextBox& article = s.frmArticle.Article;
    int32_t start = article.SelStart;
    const int32_t length = article.SelLength;
    const bool atEnd = length == 0 && start == static_cast<int32_t>(article.Text().size());
    (void)ShowPage(s, s.currentPage);  // a page of the document, or the empty one
    // The place the user read at stays where it was; at the end, it stays at the end, as a tail
    // follows.
    const auto size = static_cast<int32_t>(article.Text().size());
    if (atEnd) start = size;
    if (start <= size) {
      article.SelStart = start;
      article.SelLength = length;
    }
  }
  UpdatePageInfo(s);
}

// Runs one check; with `whole` the last line without its end is taken too. Ends following on a
// stop, with its message.
void RunCheck(AppState& s, bool whole) {
  LogFollower& follower = *s.follower;
  const FollowStop stop = follower.Check(s, whole);
  // What following found of the bytes holds for the file as it is now: following again takes
  // it instead of looking at the whole log once more.
  if (stop == FollowStop::None) {
    s.docRead = follower.Identity();
    s.docReadAscii.emplace(follower.Identity(), follower.AsciiSoFar());
  }
  if (follower.Changed()) NoteFollowed(s, follower.OpenedAt(), follower.TakenEnd());
  if (follower.Changed()) ShowChanges(s, s.currentPage >= follower.FirstChanged());
  if (stop == FollowStop::None) return;
  const std::u16string text = StopMessage(s, stop, follower.Error());
  EndFollowing(s);
  UpdateCaption(s);
  ShowFailure(s, text);
}

// Whether the shown page has an edit or a clip change that a re-paging of it must not lose: an
// edit of one of the last two pages (the line that a read ended in may take the last one away,
// and re-open the one before) waits, and their clip change is written first.
bool LastPageBusy(AppState& s) {
  if (s.displayMode != DisplayMode::Article || s.currentPage + 1 < s.lastPage) return false;
  if (s.pageEdited == PendingChange::Unwritten) return true;
  if (s.clipChanged == PendingChange::Unwritten) CommitEdit(s);
  return false;
}

}  // namespace

bool StartFollowing(AppState& s) {
  if (s.follower || s.docState == DocState::None || !s.docRead) return false;
  LogFollowerHolder follower = NewFollower();
  const std::u16string path = DocumentPath(s);
  // What the read found of the bytes holds while the file is still as read.
  std::optional<bool> ascii;
  if (s.docReadAscii && s.docReadAscii->first == *s.docRead) ascii = s.docReadAscii->second;
  const int error = follower->Open(ToFsPath(path), *s.docRead, PageStoreOf(s).Encoding(),
                                   PageStoreOf(s).ByteOrderMark(), ascii);
  if (error != 0) {
    ShowFailure(s, error == kNotAsRead
                       ? path + u"は読み込んだ後に置き換えられたため、追従できません。"
                       : path + u"の追従に失敗しました。" + DecimalText(error));
    return false;
  }
  s.follower = std::move(follower);
  NoteFollowing(s);
  UpdateCaption(s);
  s.platform.WatchFile(path, [&s] { FollowWake(s); });
  return true;
}

void StopFollowing(AppState& s) {
  if (!s.follower) return;
  CommitEdit(s);
  RunCheck(s, true);
  EndFollowing(s);
  UpdateCaption(s);
}

bool MayReplaceFollowed(AppState& s, std::u16string_view path) {
  std::u16string text(path);
  text += s.settings.logBackUp == -1
              ? u"は追従中です。上書きすると、書き込み中のプログラムはこの後バックアップファイルに"
                u"書き続け、追従は終了します。上書きしますか？"
              : u"は追従中です。上書きすると、書き込み中のプログラムがこの後書く内容は失われ、"
                u"追従は終了します。上書きしますか？";
  if (s.platform.MessageBox(text, Buttons::OkCancel, Icon::None, u"bexTU") != Answer::Ok) {
    return false;
  }
  StopFollowing(s);
  return true;
}

void FollowWake(AppState& s) {
  if (!s.follower || s.frmReadLog || !s.frmArticle.Enabled) return;
  if (LastPageBusy(s)) return;
  RunCheck(s, false);
}

}  // namespace bextu
