// The page store: the pages of the open log in a temporary file of fixed-size records, the page
// order that maps positions to records, and a four-entry most-recently-used cache.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "paging/record_writer.h"
#include "state/page_table.h"

namespace bextu {

struct AppState;

// Empties the page table (order and counts) and the cache and closes and deletes the page file.
void ResetPageStore(AppState& s);

// Loads the page at `position` into the page buffer; an empty page when there are no pages.
[[nodiscard]] int16_t FetchPage(AppState& s, int16_t& position);

// Receives a page's stored bytes one piece after another; a nonzero result stops the reading.
using PageBytesSink = std::function<int(std::string_view)>;

// Hands the text of the page at `position` in CP932, exactly as stored, to `sink` in pieces of at
// most 1 MiB, reading its record without converting it and leaving the page buffer and the cache
// as they are; 0, -1 for no such page, or the sink's first nonzero result.
[[nodiscard]] int ReadPageBytes(AppState& s, int16_t position, const PageBytesSink& sink);

// The clip mark of the page at `position` as stored, read without touching the page buffer and
// the cache; 0 for no such page.
ClipMark StoredClipFlag(AppState& s, int16_t position);

// Writes the page buffer to the record of the page at `position`; creates the page file if needed.
[[nodiscard]] int16_t StorePage(AppState& s, int16_t& position);

// Writes only the page buffer's clip mark to the page at `position`, whose text and header the
// buffer holds as they were fetched; cheaper than StorePage for a changed mark alone.
[[nodiscard]] int16_t StoreClipFlag(AppState& s, int16_t position);

// Adds the page buffer as a new page after `position` and moves `position` to it; -1 at 5000 pages.
[[nodiscard]] int16_t CommitPage(AppState& s, int16_t& position);

// Takes the page at `position` out of the document; `position` then names the page that followed.
[[nodiscard]] int16_t RemovePage(AppState& s, int16_t& position);

// Keeps the page last fetched as the source of unchanged lines' bytes while it lives, so that the
// pages re-paged from an edit of that page keep them whatever is fetched meanwhile.
class KeptPageHold {
 public:
  explicit KeptPageHold(PageStore& store) : store_(store) { store_.keptHeld = true; }
  ~KeptPageHold() { store_.keptHeld = false; }
  KeptPageHold(const KeptPageHold&) = delete;
  KeptPageHold& operator=(const KeptPageHold&) = delete;

 private:
  PageStore& store_;
};

// Lets the records that the store writes wait in memory and go to the page file in large writes
// on a thread of their own while it lives; every other access to the page file waits for them
// first, and so does WritePageRecords.
class RecordBatch {
 public:
  explicit RecordBatch(PageStore& store);
  // Writes what still waits; a failed write is reported by the next access.
  ~RecordBatch();
  RecordBatch(const RecordBatch&) = delete;
  RecordBatch& operator=(const RecordBatch&) = delete;

  // Room for record `r` in the batch, whose first `filled` bytes the caller sets; hands the
  // records before it to the writer when they are a full run or `r` does not follow them.
  // 0 or the error of an earlier write.
  [[nodiscard]] int Add(int16_t r, size_t filled, char*& room);
  // Waits for the writer and writes what still waits; 0 or the first error.
  [[nodiscard]] int Settle();
  // Waits for the writer and forgets what still waits: the page file is going.
  void Discard();

 private:
  PageStore& store_;
  RecordWriter writer_;
  RecordBlock waiting_;
};

// Writes the records waiting in a batch to the page file.
void WritePageRecords(AppState& s);

// Closes and deletes the page file if it is open.
void ClosePageFile(AppState& s);

}  // namespace bextu
