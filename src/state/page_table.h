// The page table's limits and the page file with its cache, as the state record holds them; the
// page store (paging/page_store.h) works on them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "state/codes.h"

namespace bextu {

class RecordBatch;

constexpr int kMaxPages = 5000;
constexpr int kRecordSize = 16806;
constexpr int kRecordTextSize = 16800;
constexpr int kCacheEntries = 4;
constexpr int16_t kPageFileOpen = 4;  // value of tempOpen while the page file is open

// The room in the overflow file that one record's long text may use.
struct OverflowSpace {
  int64_t offset = 0;
  int64_t room = 0;
};

// The page file and the cache. Tags and slot numbers move; slot data never does.
struct PageStore {
  PageStore() = default;
  // Closes the page file's descriptor if it is still open; the file itself stays.
  ~PageStore();
  PageStore(const PageStore&) = delete;
  PageStore& operator=(const PageStore&) = delete;

  std::u16string tempPath;
  int16_t tempOpen = 0;
  int fd = -1;
  // Texts too long for a record, in a file without a name that exists while the page file is
  // open; its size and the room of each record in it.
  int overflowFd = -1;
  int64_t overflowEnd = 0;
  std::vector<OverflowSpace> overflowSpace;

  std::array<int16_t, kCacheEntries> cacheRecord{-1, -1, -1, -1};
  std::array<int16_t, kCacheEntries> cacheOrder{0, 1, 2, 3};
  std::array<ClipMark, kCacheEntries> cacheClip{};
  std::array<int16_t, kCacheEntries> cacheHeaderLength{};
  std::array<std::u16string, kCacheEntries> cacheText;
  std::array<std::string, kCacheEntries> cacheBytes;  // per slot: the text's bytes in the file

  // The page buffer's text in CP932 as the pager read it from a log, and its length in UTF-16
  // units, so that a page read from a file is written without encoding it again. While they are
  // valid the pager keeps them in place of the buffer's text, which it decodes from them when the
  // log is read; every other change of the buffer leaves them invalid.
  std::string encodedText;
  int64_t encodedUnits = 0;
  bool encodedValid = false;

  // The page last fetched as the bytes the file holds for it, and its text once a store needed
  // it. A store writes these bytes for every line whose text it still finds, so that a page
  // stored again keeps the bytes of every line the user did not change: CP932 holds some
  // characters under two codes, and encoding the text again would write the other one. While
  // `keptHeld`, fetches leave it (the article being re-paged after an edit).
  std::string keptBytes;
  std::u16string keptText;
  bool keptTextValid = true;
  bool keptHeld = false;
  // The lines of the kept page, found when a store first needs them (`keptLinesValid` is false
  // until then); none when every line's bytes are its text encoded anew. Stores match lines to
  // them in order: `keptNext` follows the line matched last.
  struct KeptLine {
    size_t text, textSize, bytes, bytesSize;  // places in keptText and keptBytes
    bool used;
  };
  std::vector<KeptLine> keptLines;
  size_t keptNext = 0;
  bool keptLinesValid = false;

  // Per record, the CP932 length of the text last written into its text field, so that a save
  // can copy a record's bytes without converting them.
  std::array<int32_t, kMaxPages> recordBytes{};

  // While a batch is open (paging/page_store.h) the records written wait in it and go to the
  // file in large writes on a thread of their own; any other access to the file waits for them
  // first, and reports a write that failed.
  RecordBatch* batch = nullptr;
  int writeError = 0;  // of a batch's write, not reported yet

  int64_t fileReads = 0;  // records read from the file, for tests and the benchmark
};

}  // namespace bextu
