// Rebuilding a document from the journal of a run that died, and finding the journals that wait
// in the journal folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paging/journal_format.h"
#include "platform/file_handle.h"

namespace bextu {

struct AppState;

// A dead run's journal, locked by this run while it is offered.
struct WaitingJournal {
  std::u16string path;
  int64_t modifiedNs = 0;  // when it was last written
  FileHandle lock;
  JournalContents contents;
};

// The journals in `folder` that no running bexTU holds and that hold a change, newest first, each
// locked; those that hold none, or whose last save was put in place, are removed on the way.
std::vector<WaitingJournal> WaitingJournals(std::u16string_view folder, bool own);

// Removes a waiting journal's file, which this run holds.
void RemoveWaitingJournal(WaitingJournal& journal);

// How a rebuild went.
enum class Rebuilt : int16_t {
  Document,  // the log with the changes replayed
  Texts,     // the log was gone or changed at its beginning: the texts as a new document
};

// What a rebuild made, and whether this run's journal holds it.
struct [[nodiscard]] Rebuild {
  Rebuilt how = Rebuilt::Document;
  // 0 when this run's journal holds the rebuilt document, else the error that kept it out: the
  // dead run's journal is then the only copy of the changes on the disk.
  int journalError = 0;
};

// Rebuilds the document in place of the open one: pages the base's log, checks that its
// beginning holds the bytes that the journal was made from, replays the steps as far as they
// apply and shows the page last worked on, with the box's unwritten text back in the box. When
// the log is gone or changed the user is told and the journal's texts become a new unsaved
// document. The result is recorded by this run's own journal, and synced.
[[nodiscard]] Rebuild RebuildDocument(AppState& s, const JournalContents& contents);

}  // namespace bextu
