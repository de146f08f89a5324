/*
 * Turns record heads and overflow places into bytes and back, lowest byte first, whatever the
 * processor's byte order or the buffer's alignment. The put and get functions must agree on the
 * offsets: 0, 2 and 4 in a head, 0, 8 and 16 in a place.
 */
#include "paging/page_record.h"

namespace bextu {
namespace {

void PutInt16(char* p, int16_t v) {
  auto u = static_cast<uint16_t>(v);
  p[0] = static_cast<char>(u & 0xFF);
  p[1] = static_cast<char>(u >> 8);
}

int16_t GetInt16(const char* p) {
  // Going through unsigned char stops sign extension: the bytes FF FF give 0xFFFF, which is -1,
  // the kOversized mark.
  auto lo = static_cast<uint16_t>(static_cast<unsigned char>(p[0]));
  auto hi = static_cast<uint16_t>(static_cast<unsigned char>(p[1]));
  return static_cast<int16_t>(lo | (hi << 8));
}

void PutInt64(char* p, int64_t v) {
  auto u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

int64_t GetInt64(const char* p) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i)
    u |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  return static_cast<int64_t>(u);
}

}  // namespace

void PutRecordHead(char* record, const PageRecord& head) {
  PutInt16(record, static_cast<int16_t>(head.clipFlag));
  PutInt16(record + 2, head.headerLength);
  PutInt16(record + 4, head.textLength);
}

PageRecord GetRecordHead(const char* record) {
  return {static_cast<ClipMark>(GetInt16(record)), GetInt16(record + 2), GetInt16(record + 4)};
}

void PutClipMark(char* record, ClipMark clipFlag) {
  // Leaves both lengths behind it untouched.
  PutInt16(record, static_cast<int16_t>(clipFlag));
}

ClipMark GetClipMark(const char* record) {
  return static_cast<ClipMark>(GetInt16(record));
}

void PutOverflowRef(char* field, const OverflowRef& ref) {
  PutInt64(field, ref.offset);
  PutInt64(field + 8, ref.bytes);
  PutInt64(field + 16, ref.units);
}

OverflowRef GetOverflowRef(const char* field) {
  // Nothing is checked here; OverflowFile::ReadPiece refuses a place out of range.
  return {GetInt64(field), GetInt64(field + 8), GetInt64(field + 16)};
}

}  // namespace bextu
