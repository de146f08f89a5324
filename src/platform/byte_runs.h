// The pieces both text codecs decode with: ASCII runs sixteen bytes at a time (eight where there
// is no SSE2), the line ends of the bytes decoded, the surrogate ranges of UTF-16, and the
// decoding of a prefix of so many units.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/cp932.h"

namespace bextu {

// The bytes an ASCII run is taken in at a time: a word, and with SSE2 first a chunk.
inline constexpr size_t kAsciiWordBytes = 8;
inline constexpr size_t kAsciiChunkBytes = 16;

inline constexpr uint64_t kHighBits8 = 0x8080808080808080ULL;  // any byte of eight not ASCII
inline constexpr uint64_t kOnes8 = 0x0101010101010101ULL;

// True when one of eight ASCII bytes is a CR or an LF. A byte below 0x80 plus 0x7F keeps its
// high bit clear only when it was 0, and never carries into the next byte.
inline bool HasLineEndByte(uint64_t word) {
  const uint64_t notLf = (word ^ ('\n' * kOnes8)) + 0x7F * kOnes8;
  const uint64_t notCr = (word ^ ('\r' * kOnes8)) + 0x7F * kOnes8;
  return (notLf & notCr & kHighBits8) != kHighBits8;
}

// The length of the run of ASCII bytes that `bytes` begins with; eight bytes at a time.
inline size_t AsciiPrefixLength(std::string_view bytes) {
  size_t i = 0;
  for (uint64_t word; i + 8 <= bytes.size(); i += 8) {
    std::memcpy(&word, bytes.data() + i, 8);
    if (word & kHighBits8) break;
  }
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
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

#ifdef __SSE2__
inline constexpr bool kSse2Runs = true;  // ASCII runs go sixteen bytes at a time

// Copies whole chunks of sixteen ASCII bytes from `p` on to `dst` as units, noting their line
// ends, until a chunk holds a byte that is not ASCII, does not fit before `end` or, `room(16)`
// says, in the units left; moves both. Each unit is its byte widened against zero.
template <bool kLines, class Room>
void CopyAsciiChunks(const unsigned char*& p, const unsigned char* end, char16_t*& dst,
                     const Room& room, const LineEnds<kLines>& lines) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  constexpr auto kChunk = static_cast<std::ptrdiff_t>(kAsciiChunkBytes);
  while (end - p >= kChunk && room(kChunk)) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(chunk) != 0) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(chunk, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(chunk, zero));
    if constexpr (kLines) {
      const __m128i endBytes = _mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf));
      for (auto found = static_cast<unsigned>(_mm_movemask_epi8(endBytes)); found != 0;
           found &= found - 1) {
        const int i = std::countr_zero(found);
        lines.Note(p + i, dst + i);
      }
    }
    p += kChunk;
    dst += kChunk;
  }
}
#else
inline constexpr bool kSse2Runs = false;
#endif

// Copies the ASCII bytes from `p` on to `dst` as units, noting their line ends, until a byte
// that is not ASCII, `end`, or `room(n)` saying that n more units do not fit; moves both. ASCII
// runs are the bulk of many logs: they go sixteen bytes at a time with SSE2 (kSse2, which only
// a test turns off where SSE2 is there), then eight at a time while no line end is among them.
template <bool kLines, bool kSse2 = kSse2Runs, class Room>
void CopyAsciiRun(const unsigned char*& p, const unsigned char* end, char16_t*& dst,
                  const Room& room, const LineEnds<kLines>& lines) {
  static_assert(!kSse2 || kSse2Runs, "this build has no SSE2");
#ifdef __SSE2__
  if constexpr (kSse2) CopyAsciiChunks(p, end, dst, room, lines);
#endif
  constexpr auto kWord = static_cast<std::ptrdiff_t>(kAsciiWordBytes);
  while (end - p >= kWord && room(kWord)) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (word & kHighBits8) break;
    if (kLines && HasLineEndByte(word)) break;
    for (std::ptrdiff_t i = 0; i < kWord; ++i) dst[i] = p[i];
    p += kWord;
    dst += kWord;
  }
  while (p < end && room(1) && *p < 0x80) {
    if (kLines && *p <= '\r' && IsLineEndByte(*p)) lines.Note(p, dst);
    *dst++ = *p++;
  }
}

// Decodes the first `units` UTF-16 units of `bytes` (fewer when the bytes end first), appending
// to `out`; returns the number of bytes they took. `decode(p, end, dst, dstEnd)` is the codec's
// loop, which decodes from `p` until `end` or until `dst` reaches `dstEnd` and moves both. A
// byte never yields more than one unit, so the output is sized once.
template <class DecodeLoop>
size_t DecodePrefix(std::string_view bytes, size_t units, std::u16string& out,
                    const DecodeLoop& decode) {
  const size_t limit = units < bytes.size() ? units : bytes.size();
  const size_t old = out.size();
  out.resize(old + limit);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  char16_t* dst = out.data() + old;
  decode(p, p + bytes.size(), dst, dst + limit);
  out.resize(static_cast<size_t>(dst - out.data()));
  return static_cast<size_t>(reinterpret_cast<const char*>(p) - bytes.data());
}

}  // namespace bextu
