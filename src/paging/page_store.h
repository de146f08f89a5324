// The page store: the pages of the open log in a temporary file of fixed-size records, the page
// order that maps positions to records, and a four-entry most-recently-used cache.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace bextu {

struct AppState;

constexpr int kMaxPages = 5000;
constexpr int kRecordSize = 16806;
constexpr int kRecordTextSize = 16800;
constexpr int kCacheEntries = 4;
constexpr int16_t kPageFileOpen = 4;  // value of tempOpen while the page file is open

// The page file and the cache. Tags and slot numbers move; slot data never does.
struct PageStore {
  std::u16string tempPath;
  int16_t tempOpen = 0;
  int fd = -1;
  int64_t overflowEnd = 0;  // end of the area that holds texts too long for a record

  std::array<int16_t, kCacheEntries> cacheRecord{-1, -1, -1, -1};
  std::array<int16_t, kCacheEntries> cacheOrder{0, 1, 2, 3};
  std::array<int16_t, kCacheEntries> cacheClip{};
  std::array<int16_t, kCacheEntries> cacheHeaderLength{};
  std::array<std::u16string, kCacheEntries> cacheText;

  // The page buffer's text in CP932 as the pager read it from a log, so that a page read from a
  // file is written without encoding it again. Valid only while the pager keeps it in step with
  // the page buffer; every other change of the buffer leaves it invalid.
  std::string encodedText;
  bool encodedValid = false;

  int64_t fileReads = 0;  // records read from the file, for tests and the benchmark
};

// Empties the page table (order and counts) and the cache and closes and deletes the page file.
void ResetPageStore(AppState& s);

// Loads the page at `position` into the page buffer; an empty page when there are no pages.
int16_t FetchPage(AppState& s, int16_t& position);

// Writes the page buffer to the record of the page at `position`; creates the page file if needed.
int16_t StorePage(AppState& s, int16_t& position);

// Adds the page buffer as a new page after `position` and moves `position` to it; -1 at 5000 pages.
int16_t CommitPage(AppState& s, int16_t& position);

// Takes the page at `position` out of the document; `position` then names the page that followed.
int16_t RemovePage(AppState& s, int16_t& position);

// Closes and deletes the page file if it is open.
void ClosePageFile(AppState& s);

}  // namespace bextu
