#include "paging/document_journal.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "paging/page_store.h"
#include "platform/text.h"
#include "state/app_state.h"

namespace bextu {
namespace {

// The base of the document as it now is: its encoding and the current net.
JournalBase DocumentBase(AppState& s, std::u16string_view path, int64_t size) {
  const PageStore& store = PageStoreOf(s);
  JournalBase base;
  base.path.assign(path);
  base.size = size;
  base.encoding = store.Encoding();
  base.byteOrderMark = store.ByteOrderMark();
  base.net = s.currentNet;
  base.netName = s.nets.netName[s.currentNet];
  for (int k = 0; k < kSeparatorCount; ++k) base.separators[k] = s.nets.separator[k][s.currentNet];
  base.pageCount = s.pageCount;
  return base;
}

// The box's text is kept while it differs from the page it shows: a page that the program
// shows in the box puts the page's own text there, which needs no keeping. The box's revision
// tells which, in constant time and with no copy of the page kept to compare.
void NoteArticleBox(AppState& s) {
  Journal& journal = PageStoreOf(s).journal();
  const TextBox& box = s.frmArticle.Article;
  if (box.Revision() == s.shownRevision) {
    journal.DropBox();
  } else {
    journal.NoteBox(s.currentPage, box.Revision());
    Timer& timer = s.frmArticle.timNoteBox;
    if (timer.Interval == 0 && journal.Recording()) {
      timer.Interval = static_cast<int32_t>(Journal::kBoxDelay.count());
    }
  }
  TellJournalFailure(s);
}

// The timer's tick: the box's text is written once the typing has paused, else the timer waits
// for the rest of the delay.
void WriteDueBox(AppState& s) {
  const std::optional<std::chrono::milliseconds> left = PageStoreOf(s).journal().WriteDueBox();
  s.frmArticle.timNoteBox.Interval =
      left ? std::max<int32_t>(static_cast<int32_t>(left->count()), 1) : 0;
  TellJournalFailure(s);
}

void Watch(AppState& s) {
  Journal& journal = PageStoreOf(s).journal();
  journal.SetBoxSource([&s] {
    const TextBox& box = s.frmArticle.Article;
    return Journal::BoxView{box.Text(), box.Revision()};
  });
  s.frmArticle.ArticleEdited = [&s] { NoteArticleBox(s); };
  s.frmArticle.NoteBoxDue = [&s] { WriteDueBox(s); };
}

}  // namespace

void SetJournalFolder(AppState& s, std::u16string folder, bool own) {
  PageStoreOf(s).journal().SetFolder(std::move(folder), own);
}

void BeginJournal(AppState& s, std::u16string_view path, const LogRead& read) {
  JournalBase base = DocumentBase(s, path, read.identity.size);
  base.modifiedNs = read.identity.modifiedNs;
  base.digest = read.digest;
  PageStoreOf(s).journal().Begin(std::move(base), read.identity);
  Watch(s);
}

void BeginJournal(AppState& s, const JournalBase& base) {
  PageStoreOf(s).journal().Begin(base);
  Watch(s);
}

int MarkJournalSaved(AppState& s, std::u16string_view path, const SavedPages& saved) {
  JournalSaved marker;
  marker.path.assign(path);
  marker.size = saved.size;
  marker.digest = saved.digest;
  return PageStoreOf(s).journal().MarkSaved(marker);
}

void RebaseJournal(AppState& s, std::u16string_view path, const SavedPages& saved) {
  JournalBase base = DocumentBase(s, path, saved.size);
  base.digest = saved.digest;
  if (const std::optional<FileIdentity> now = IdentityAt(ToFsPath(path))) {
    base.modifiedNs = now->modifiedNs;
  }
  for (int16_t p = 0; p <= s.lastPage; ++p) {
    const PageRecord head = StoredPageHead(s, p);
    base.pages.push_back(
        {saved.pageBytes[static_cast<size_t>(p)], head.headerLength, head.clipFlag});
  }
  PageStoreOf(s).journal().Begin(std::move(base));
  Watch(s);
}

void NoteFollowing(AppState& s) {
  PageStoreOf(s).journal().LogGrows();
}

void NoteFollowed(AppState& s, int64_t from, int64_t to) {
  PageStoreOf(s).journal().Followed(from, to);
  TellJournalFailure(s);
}

void TellJournalFailure(AppState& s) {
  Journal& journal = PageStoreOf(s).journal();
  const int error = journal.UntoldError();
  if (error == 0) return;
  s.platform.MessageBox(journal.Folder() + u"に編集の記録を書けません。" + DecimalText(error) +
                            u"\n異常終了すると、保存されていない編集は失われます。",
                        Buttons::Ok, Icon::Exclamation, u"bexTU");
}

void RemoveJournal(AppState& s) {
  PageStoreOf(s).journal().Remove();
  s.frmArticle.ArticleEdited = nullptr;
  s.frmArticle.NoteBoxDue = nullptr;
  s.frmArticle.timNoteBox.Interval = 0;
}

}  // namespace bextu
