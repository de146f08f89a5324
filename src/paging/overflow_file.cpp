#include "paging/overflow_file.h"

#include <cerrno>

#include "platform/file_io.h"
#include "state/page_table.h"

namespace bextu {
namespace {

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

void PutOverflowRef(char* field, const OverflowRef& ref) {
  PutInt64(field, ref.offset);
  PutInt64(field + 8, ref.bytes);
  PutInt64(field + 16, ref.units);
}

OverflowRef GetOverflowRef(const char* field) {
  return {GetInt64(field), GetInt64(field + 8), GetInt64(field + 16)};
}

int WriteOverflowText(PageStore& c, int16_t r, std::string_view bytes, int64_t units,
                      OverflowRef& ref) {
  OverflowSpace& space = c.overflowSpace[static_cast<size_t>(r)];
  const auto size = static_cast<int64_t>(bytes.size());
  if (size > space.room) {
    if (space.offset + space.room != c.overflowEnd) space.offset = c.overflowEnd;
    space.room = size;
    c.overflowEnd = space.offset + size;
  }
  ref = {space.offset, size, units};
  return WriteAllAt(c.overflowFd, bytes, space.offset);
}

int ReadOverflowText(const PageStore& c, const OverflowRef& ref, std::string& bytes) {
  if (ref.bytes < 0) return EIO;
  return ReadOverflowPiece(c, ref, 0, static_cast<size_t>(ref.bytes), bytes);
}

int ReadOverflowPiece(const PageStore& c, const OverflowRef& ref, int64_t from, size_t size,
                      std::string& bytes) {
  const auto n = static_cast<int64_t>(size);
  if (c.overflowFd < 0 || ref.offset < 0 || ref.bytes < 0 || ref.units < 0 ||
      ref.bytes > c.overflowEnd - ref.offset || from < 0 || n < 0 || n > ref.bytes - from) {
    return EIO;
  }
  bytes.assign(size, '\0');
  return ReadAllAt(c.overflowFd, bytes.data(), size, ref.offset + from);
}

}  // namespace bextu
