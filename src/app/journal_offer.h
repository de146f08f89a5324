// The offer at start to rebuild the documents of runs that ended without saving their changes.
#pragma once

#include <cstdint>
#include <string>

namespace bextu {

struct AppState;

// The question that offers a journal: its document's path (or none for a new document) and when
// it was last written, in nanoseconds since the epoch.
std::u16string JournalOfferText(std::u16string_view path, int64_t writtenNs);

// Offers each journal that a dead run left, newest first, once per run and before the command
// line's log is paged. Yes rebuilds that one's document in place of the command line's log (the
// others wait for the next start); No asks once more and only then discards it, and goes on to
// the next.
void OfferJournals(AppState& s);

}  // namespace bextu
