// The pieces both text codecs decode with: ASCII runs eight bytes at a time, the line ends of the
// bytes decoded, and the surrogate ranges of UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/cp932.h"

namespace bextu {

inline constexpr uint64_t kHighBits8 = 0x8080808080808080ULL;  // any byte of eight not ASCII
inline constexpr uint64_t kOnes8 = 0x0101010101010101ULL;

// True when one of eight ASCII bytes is a CR or an LF. A byte below 0x80 plus 0x7F keeps its
// high bit clear only when it was 0, and never carries into the next byte.
inline bool HasLineEndByte(uint64_t word) {
  const uint64_t notLf = (word ^ ('\n' * kOnes8)) + 0x7F * kOnes8;
  const uint64_t notCr = (word ^ ('\r' * kOnes8)) + 0x7F * kOnes8;
  return (notLf & notCr & kHighBits8) != kHighBits8;
}

// True for CR and LF.
inline bool IsLineEndByte(unsigned char b) {
  return b == '\n' || b == '\r';
}

// True for the first unit of a surrogate pair.
inline bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

// True for the second unit of a surrogate pair.
inline bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Notes where the lines of the bytes decoded end; with kLines false, nothing.
template <bool kLines>
struct LineEnds {
  const unsigned char* bytes = nullptr;
  const char16_t* text = nullptr;
  std::vector<LineEnd>* ends = nullptr;

  // Called for each CR and LF byte at `p`, whose unit goes to `dst`; the LF of a CR LF is no
  // end of its own.
  void Note(const unsigned char* p, const char16_t* dst) const {
    if constexpr (kLines) {
      if (*p == '\n' && p > bytes && p[-1] == '\r') return;
      ends->push_back({static_cast<size_t>(p - bytes), static_cast<size_t>(dst - text)});
    }
  }
};

// Copies the ASCII bytes from `p` on to `dst` as units, noting their line ends, until a byte
// that is not ASCII, `end`, or `room(n)` saying that n more units do not fit; moves both. ASCII
// runs are the bulk of many logs: they go eight bytes at a time.
template <bool kLines, class Room>
void CopyAsciiRun(const unsigned char*& p, const unsigned char* end, char16_t*& dst,
                  const Room& room, const LineEnds<kLines>& lines) {
  while (end - p >= 8 && room(8)) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    if (word & kHighBits8) break;
    if (kLines && HasLineEndByte(word)) break;
    for (int i = 0; i < 8; ++i) dst[i] = p[i];
    p += 8;
    dst += 8;
  }
  while (p < end && room(1) && *p < 0x80) {
    if (kLines && *p <= '\r' && IsLineEndByte(*p)) lines.Note(p, dst);
    *dst++ = *p++;
  }
}

}  // namespace bextu
