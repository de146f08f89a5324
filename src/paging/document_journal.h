// The document's side of the journal: what it records when a log is paged in or saved, and the
// article box's unwritten text, which only the box holds until it is written back.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "paging/journal_format.h"
#include "paging/log_read.h"

namespace bextu {

struct AppState;

// The journal folder's place: `folder` (ending in the folder separator), the user's own when
// `own`.
void SetJournalFolder(AppState& s, std::u16string folder, bool own);

// Records the changes of the document from now on: it was paged from the log at `path`, as
// `read` describes the file then and its bytes, with the current net.
void BeginJournal(AppState& s, std::u16string_view path, const LogRead& read);

// The base that a document rebuilt from a journal records again, with its digest checked.
void BeginJournal(AppState& s, const JournalBase& base);

// What a save of every page in order writes, for the journal: its bytes' digest and length, and
// each page's length there.
struct SavedPages {
  uint64_t digest = 0;
  int64_t size = 0;
  std::vector<int32_t> pageBytes;
};

// Before a save of the whole document puts its file in place at `path`: marks the journal, so
// that a run killed after the rename leaves a journal that the next start drops. 0 or the error.
[[nodiscard]] int MarkJournalSaved(AppState& s, std::u16string_view path, const SavedPages& saved);

// After such a save, which wrote every page (`saved` has each one's length): the document now is
// that file, cut into its pages; the journal starts again from it.
void RebaseJournal(AppState& s, std::u16string_view path, const SavedPages& saved);

// Following the document's log begins: the log may grow while the journal waits for its first
// change.
void NoteFollowing(AppState& s);

// Following, opened at the log's size `from`, took the log's lines up to byte `to` into the
// document: a replay follows the log again as far, in its place among the changes.
void NoteFollowed(AppState& s, int64_t from, int64_t to);

// Tells the user, once per run, that the journal stopped: changes made from now on would be lost
// with the program.
void TellJournalFailure(AppState& s);

// Removes the journal: the document's changes need no keeping any more.
void RemoveJournal(AppState& s);

}  // namespace bextu
