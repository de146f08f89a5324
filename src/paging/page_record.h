// The page file's record format. Record n (1..5000) holds one page at byte (n - 1) × kRecordSize:
// its clip mark, its header length and its text's length in memory (2 bytes per UTF-16 unit),
// each 16 bits little-endian, then the text in the document's encoding filled with blanks. A text
// too long for the field lives in the overflow file; the record then holds kOversized as the length
// and the text's place at the start of the field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "state/codes.h"

namespace bextu {

constexpr int kRecordSize = 16806;
constexpr int kRecordTextSize = 16800;
constexpr int kRecordHeaderSize = kRecordSize - kRecordTextSize;
constexpr int16_t kOversized = -1;  // text length of a record whose text is in the overflow file

// The numbers at the start of a record.
struct PageRecord {
  ClipMark clipFlag = ClipMark::None;
  int16_t headerLength = 0;
  int16_t textLength = 0;  // bytes in memory, or kOversized
};

// The place of a long text in the overflow file, as its record's text field holds it.
struct OverflowRef {
  int64_t offset;
  int64_t bytes;  // bytes in the document's encoding
  int64_t units;  // UTF-16 units of the text in memory
};

constexpr size_t kOverflowRefSize = 24;  // bytes of an OverflowRef in a text field

// The byte offset of record r + 1 in the page file.
constexpr int64_t RecordOffset(int16_t r) {
  return static_cast<int64_t>(r) * kRecordSize;
}

// True when a text of `bytes` encoded bytes and `units` UTF-16 units fits a record's text field.
constexpr bool FitsRecord(size_t bytes, int64_t units) {
  return bytes <= kRecordTextSize && 2 * units <= INT16_MAX;
}

// Puts `head` into the first kRecordHeaderSize bytes of `record`.
void PutRecordHead(char* record, const PageRecord& head);

// The numbers in the first kRecordHeaderSize bytes of `record`.
PageRecord GetRecordHead(const char* record);

// Puts a clip mark into the first two bytes of a record.
void PutClipMark(char* record, ClipMark clipFlag);

// The clip mark in the first two bytes of a record.
ClipMark GetClipMark(const char* record);

// Puts `ref` at the start of a record's text field.
void PutOverflowRef(char* field, const OverflowRef& ref);

// The place that a record's text field holds.
OverflowRef GetOverflowRef(const char* field);

}  // namespace bextu
