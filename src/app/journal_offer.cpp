#include "app/journal_offer.h"

#include <ctime>
#include <vector>

#include "files/journal_recovery.h"
#include "paging/document_journal.h"
#include "paging/page_store.h"
#include "platform/text.h"
#include "state/app_state.h"

namespace bextu {
namespace {

std::u16string TwoDigits(int value) {
  std::u16string digits = DecimalText(value);
  if (value < 10) digits.insert(digits.begin(), u'0');
  return digits;
}

// The local time of `ns` as "2027/01/04 21:30".
std::u16string LocalTimeText(int64_t ns) {
  const auto seconds = static_cast<time_t>(ns / 1000000000);
  std::tm t{};
  if (localtime_r(&seconds, &t) == nullptr) return {};
  return DecimalText(t.tm_year + 1900) + u"/" + TwoDigits(t.tm_mon + 1) + u"/" +
         TwoDigits(t.tm_mday) + u" " + TwoDigits(t.tm_hour) + u":" + TwoDigits(t.tm_min);
}

}  // namespace

std::u16string JournalOfferText(std::u16string_view path, int64_t writtenNs) {
  const std::u16string shown = path.empty() ? u"（新しい文書）" : std::u16string(path);
  return u"前回、保存されずに終了した編集があります。\n" + shown + u"（" +
         LocalTimeText(writtenNs) + u"）\n復元しますか？";
}

void OfferJournals(AppState& s) {
  if (s.journalsOffered) return;
  s.journalsOffered = true;
  const Journal& own = PageStoreOf(s).journal();
  std::vector<WaitingJournal> waiting = WaitingJournals(own.Folder(), own.FolderOwn());
  for (WaitingJournal& journal : waiting) {
    const JournalBase& base = *journal.contents.base;
    const Answer answer = s.platform.MessageBox(JournalOfferText(base.path, journal.modifiedNs),
                                                Buttons::YesNo, Icon::None, u"bexTU");
    if (answer == Answer::Yes) {
      // Both ways it is shown. Its changes go with the file only once this run's own journal
      // holds them; else the file stays, unlocked on return, for the next start to offer again.
      if (RebuildDocument(s, journal.contents).journalError == 0) {
        RemoveWaitingJournal(journal);
      } else {
        TellJournalFailure(s);
      }
      s.pendingDir.clear();
      s.pendingName.clear();
      return;
    }
    // Enter keeps the journal: only a deliberate Yes discards the edits.
    if (s.platform.MessageBox(u"保存されなかった編集を破棄しますか？", Buttons::YesNoDefaultNo,
                              Icon::None, u"bexTU") == Answer::Yes) {
      RemoveWaitingJournal(journal);
    }
  }
}

}  // namespace bextu
