// The page store: the pages of the open log in a temporary file of fixed-size records, the page
// order that maps positions to records, and a four-entry most-recently-used cache.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "paging/byte_keeping_encoder.h"
#include "paging/journal.h"
#include "paging/overflow_file.h"
#include "paging/page_cache.h"
#include "paging/page_file.h"
#include "paging/page_record.h"
#include "paging/record_writer.h"
#include "state/page_table.h"

namespace bextu {

struct AppState;

// Receives a page's stored bytes one piece after another; a nonzero result stops the reading.
using PageBytesSink = std::function<int(std::string_view)>;

// A long text's stored bytes are read, to be saved or decoded, in pieces of this size.
constexpr size_t kStoredPiece = size_t{1} << 20;

// The records of the pages: the page file, the overflow file of long texts, the cache, the
// byte-keeping re-encoder and, while a batch is open, the records waiting to be written. It
// works on records (the record number less one); the page table's procedures below map
// positions to them. A failure of a file shows the page-file failure and ends the program.
class PageStore {
 public:
  // Loads record r into the page buffer, from the cache or else from the file.
  void Fetch(AppState& s, int16_t r);

  // Writes the page buffer to record r, refreshing a cached copy; opens the page file if needed.
  // With `step`, the journal records it with the page buffer's mark, header and bytes.
  void Store(AppState& s, int16_t r, const JournalStep* step = nullptr);

  // Writes only the page buffer's clip mark to record r, refreshing a cached copy.
  void StoreClip(AppState& s, int16_t r);

  // The clip mark of record r as stored.
  ClipMark StoredClip(AppState& s, int16_t r);

  // The head of record r as stored: its clip mark, header length and text length.
  PageRecord StoredHead(AppState& s, int16_t r);

  // Hands the text of record r in the document's encoding, as stored, to `sink`; 0 or the sink's
  // first nonzero result.
  [[nodiscard]] int SendBytes(AppState& s, int16_t r, const PageBytesSink& sink);

  // Empties the cache and the kept page, makes the encoding CP932 again, closes and deletes
  // the page file and removes the journal.
  void Reset(AppState& s);

  // The document's encoding, which every page text stored is in, and whether its log began with
  // the byte-order mark, which a save writes again.
  TextEncoding Encoding() const { return encoding_; }
  bool ByteOrderMark() const { return byteOrderMark_; }
  // Sets them; the read that opens a document does, while it has no pages.
  void SetEncoding(TextEncoding encoding, bool byteOrderMark);

  // Forgets what a batch holds and closes and deletes the page file if it is open; the journal
  // is synced and stays.
  void Close();

  // Lets the records written wait and go to the file in large writes on a thread of their own,
  // until FinishBatch or DiscardBatch; every other access to the file waits for them first.
  void BeginBatch();

  // Writes what still waits in the batch and ends it; a failed write ends the program.
  void FinishBatch(AppState& s);

  // Ends the batch and forgets what still waits in it; the next access to the file then fails,
  // as the records forgotten belong to pages of the document.
  void DiscardBatch();

  // Keeps the page last fetched as the re-encoder's source while `held`.
  void HoldKeptPage(bool held) { encoder_.Hold(held); }

  // The journal of the document's unsaved changes.
  Journal& journal() { return journal_; }

  const PageFile& file() const { return file_; }
  // The page file, for tests that swap its descriptor.
  PageFile& file() { return file_; }
  const OverflowFile& overflow() const { return overflow_; }
  const PageCache& cache() const { return cache_; }
  // The cache, for tests that empty it to make a fetch read the file.
  PageCache& cache() { return cache_; }
  // The re-encoder, for tests and the benchmark, which read the kept page.
  ByteKeepingEncoder& encoder() { return encoder_; }
  // Records read from the file, for tests and the benchmark.
  int64_t FileReads() const { return fileReads_; }

 private:
  // Tells the user, naming `path`, discards the page file and the document and ends the program.
  [[noreturn]] static void Fail(AppState& s, int error, std::u16string_view path);
  // The same, naming the page file, or its folder while there is none.
  [[noreturn]] void Fail(AppState& s, int error);
  // Ends the program on `error`, else on a write that failed or records lost in a batch.
  void Check(AppState& s, int error);
  // Writes every record of a batch to the file before anything else touches it.
  void Settle(AppState& s);
  void WriteAll(AppState& s, std::string_view bytes, int64_t offset);
  void ReadAll(AppState& s, char* data, size_t size, int64_t offset);
  void OpenFile(AppState& s);
  void OpenOverflow(AppState& s);
  // Reads record r's head into `head` and its text into `text`, and the text's bytes into `bytes`
  // when the record holds them; a long text's bytes are read and decoded a piece after another,
  // never held whole, and its place is returned.
  std::optional<OverflowRef> ReadRecord(AppState& s, int16_t r, PageRecord& head,
                                        std::u16string& text, std::string& bytes);
  // Decodes the long text at `ref` into `text` a piece of its bytes after another.
  void DecodeOverflow(AppState& s, const OverflowRef& ref, std::u16string& text);
  // Writes the page buffer as record r with `bytes` as its text, which decodes to `units` units.
  void WriteRecord(AppState& s, int16_t r, std::string_view bytes, int64_t units);

  PageFile file_;
  OverflowFile overflow_;
  PageCache cache_;
  ByteKeepingEncoder encoder_;
  TextEncoding encoding_ = TextEncoding::Cp932;
  bool byteOrderMark_ = false;
  // Per record, the encoded length of the text last written into its text field, so that a save
  // can copy a record's bytes without converting them.
  std::array<int32_t, kMaxPages> recordBytes_{};
  int64_t fileReads_ = 0;
  int lostError_ = 0;  // of a batch's write or records it forgot, not reported yet
  Journal journal_;
  // Declared after the files: its writer's thread ends before their descriptors close.
  std::unique_ptr<BatchedRecords> batch_;
};

// The state record's page store, made at its first use.
PageStore& PageStoreOf(AppState& s);

// Empties the page table (order and counts) and the cache and closes and deletes the page file.
void ResetPageStore(AppState& s);

// Loads the page at `position` into the page buffer; an empty page when there are no pages.
[[nodiscard]] int16_t FetchPage(AppState& s, int16_t& position);

// FetchPage for a position known to be a page of the document (or with no pages), where the
// status cannot be -1; a failure of the page file ends the program inside the fetch.
void FetchKnownPage(AppState& s, int16_t position);

// Hands the text of the page at `position` in the document's encoding, exactly as stored, to `sink`
// in pieces of at most 1 MiB, reading its record without converting it and leaving the page buffer
// and the cache as they are; 0, -1 for no such page, or the sink's first nonzero result.
[[nodiscard]] int ReadPageBytes(AppState& s, int16_t position, const PageBytesSink& sink);

// The clip mark of the page at `position` as stored, read without touching the page buffer and
// the cache; 0 for no such page.
ClipMark StoredClipFlag(AppState& s, int16_t position);

// The head of the page at `position` as stored, read without touching the page buffer and the
// cache; an empty head for no such page.
PageRecord StoredPageHead(AppState& s, int16_t position);

// Writes the page buffer to the record of the page at `position`; creates the page file if needed.
[[nodiscard]] int16_t StorePage(AppState& s, int16_t& position);

// Writes only the page buffer's clip mark to the page at `position`, whose text and header the
// buffer holds as they were fetched; cheaper than StorePage for a changed mark alone.
[[nodiscard]] int16_t StoreClipFlag(AppState& s, int16_t position);

// Adds the page buffer as a new page after `position` and moves `position` to it; -1 at 5000 pages.
[[nodiscard]] int16_t CommitPage(AppState& s, int16_t& position);

// Takes the page at `position` out of the document; `position` then names the page that followed.
[[nodiscard]] int16_t RemovePage(AppState& s, int16_t& position);

// Closes and deletes the page file if it is open.
void ClosePageFile(AppState& s);

// Keeps the page last fetched as the source of unchanged lines' bytes while it lives, so that the
// pages re-paged from an edit of that page keep them whatever is fetched meanwhile.
class KeptPageHold {
 public:
  explicit KeptPageHold(AppState& s) : store_(PageStoreOf(s)) { store_.HoldKeptPage(true); }
  ~KeptPageHold() { store_.HoldKeptPage(false); }
  KeptPageHold(const KeptPageHold&) = delete;
  KeptPageHold& operator=(const KeptPageHold&) = delete;

 private:
  PageStore& store_;
};

// While it lives, the records that the store writes wait in memory and go to the page file in
// large writes on a thread of their own; every other access to the page file waits for them
// first. Finish writes what still waits; ended without it, the batch forgets what still waits.
class RecordBatch {
 public:
  explicit RecordBatch(AppState& s) : s_(s) { PageStoreOf(s_).BeginBatch(); }
  ~RecordBatch() { PageStoreOf(s_).DiscardBatch(); }
  RecordBatch(const RecordBatch&) = delete;
  RecordBatch& operator=(const RecordBatch&) = delete;

  // Writes the records that still wait and ends the batch. A failed write ends the program.
  void Finish() { PageStoreOf(s_).FinishBatch(s_); }

 private:
  AppState& s_;
};

}  // namespace bextu
