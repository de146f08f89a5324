#include "platform/utf8_windows.h"

#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace bextu {

#ifdef __x86_64__
namespace {

// The byte shuffles that move the 16-bit lanes of eight whose bits are set in the index, in
// order, to the front; the lanes after them are zero.
struct LaneGathers {
  alignas(16) uint8_t control[256][16];
};

constexpr LaneGathers MakeLaneGathers() {
  LaneGathers g{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    unsigned out = 0;
    for (unsigned lane = 0; lane < 8; ++lane) {
      if ((mask >> lane & 1) == 0) continue;
      g.control[mask][2 * out] = static_cast<uint8_t>(2 * lane);
      g.control[mask][2 * out + 1] = static_cast<uint8_t>(2 * lane + 1);
      ++out;
    }
    for (; out < 8; ++out) g.control[mask][2 * out] = g.control[mask][2 * out + 1] = 0x80;
  }
  return g;
}

constexpr LaneGathers kLaneGathers = MakeLaneGathers();

#define BEXTU_AVX2 __attribute__((target("avx2,popcnt")))

// A bit for each byte that `test` marks.
BEXTU_AVX2 uint64_t Bits(__m256i test) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(test));
}

// The bytes of `v` from `low` to `high`, compared as signed bytes (0x80 is -128).
BEXTU_AVX2 uint64_t InRange(__m256i v, int low, int high) {
  const __m256i below = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(high + 1)), v);
  if (low == -128) return Bits(below);
  return Bits(
      _mm256_and_si256(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(static_cast<char>(low - 1))), below));
}

// The sixteen bytes from `p` on, each in a 16-bit lane.
BEXTU_AVX2 __m256i Widened(const unsigned char* p) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// The units of the sixteen characters that would begin at `p`..`p + 15`, as ASCII, two- or
// three-byte ones by their first byte (those at continuation bytes are no units).
BEXTU_AVX2 __m256i Units(const unsigned char* p) {
  const __m256i b0 = Widened(p);
  const __m256i six = _mm256_set1_epi16(0x3F);
  const __m256i c1 = _mm256_and_si256(Widened(p + 1), six);
  const __m256i c2 = _mm256_and_si256(Widened(p + 2), six);
  // Shifted in 16 bits, the lead byte keeps only its low bits.
  const __m256i three =
      _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(b0, 12), _mm256_slli_epi16(c1, 6)), c2);
  const __m256i two =
      _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(b0, _mm256_set1_epi16(0x1F)), 6), c1);
  const __m256i units =
      _mm256_blendv_epi8(b0, two, _mm256_cmpgt_epi16(b0, _mm256_set1_epi16(0xBF)));
  return _mm256_blendv_epi8(units, three, _mm256_cmpgt_epi16(b0, _mm256_set1_epi16(0xDF)));
}

// The lanes of `units` that `keep` marks, moved to the front.
BEXTU_AVX2 __m128i Gather(__m128i units, uint32_t keep) {
  return _mm_shuffle_epi8(
      units, _mm_load_si128(reinterpret_cast<const __m128i*>(kLaneGathers.control[keep])));
}

// Stores the eight units of `units` at `dst`.
BEXTU_AVX2 void Store(char16_t* dst, __m128i units) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), units);
}

template <bool kLines>
BEXTU_AVX2 void Windows(const unsigned char*& pRef, const unsigned char* end, char16_t*& dstRef,
                        char16_t* dstEnd, const LineEnds<kLines>& lines) {
  constexpr auto kBytes = static_cast<std::ptrdiff_t>(kUtf8WindowBytes);
  constexpr auto kReach = static_cast<std::ptrdiff_t>(kUtf8WindowReach);
  const unsigned char* p = pRef;
  char16_t* dst = dstRef;
  while (end - p >= kReach && dstEnd - dst >= kBytes) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    uint32_t lineEnds = 0;
    if constexpr (kLines) {
      lineEnds = static_cast<uint32_t>(
          Bits(_mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r')),
                               _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')))));
    }
    const uint64_t high = Bits(v);
    if (high == 0) {  // ASCII: each byte its unit
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst),
                          _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 16),
                          _mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1)));
      for (; lineEnds != 0; lineEnds &= lineEnds - 1) {
        const int i = std::countr_zero(lineEnds);
        lines.Note(p + i, dst + i);
      }
      p += kBytes;
      dst += kBytes;
      continue;
    }
    // Each byte of the window, and the two after it, must be what the characters that begin
    // at its first byte make it: a continuation byte exactly where one of them needs one.
    const uint64_t cont = InRange(v, -128, -65) |  // 0x80..0xBF
                          uint64_t{(p[kBytes] & 0xC0) == 0x80} << 32 |
                          uint64_t{(p[kBytes + 1] & 0xC0) == 0x80} << 33;
    const uint64_t lead2 = InRange(v, -62, -33);  // 0xC2..0xDF
    const uint64_t lead3 = InRange(v, -32, -17);  // 0xE0..0xEF
    const uint64_t needed = lead2 << 1 | lead3 << 1 | lead3 << 2;
    if ((cont & (0xFFFFFFFFu | needed)) != needed) break;
    if ((high & ~(cont | lead2 | lead3)) != 0) break;  // 0xC0, 0xC1, 0xF0..0xFF
    // After 0xE0 only 0xA0..0xBF (shorter forms are overlong), after 0xED only 0x80..0x9F
    // (the rest are surrogates).
    const uint64_t below = InRange(v, -128, -97) | uint64_t{p[kBytes] < 0xA0} << 32;
    const uint64_t e0 = Bits(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(0xE0))));
    const uint64_t ed = Bits(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(0xED))));
    if (((e0 << 1 & below) | (ed << 1 & ~below)) != 0) break;

    const auto starts = static_cast<uint32_t>(~cont);
    for (; lineEnds != 0; lineEnds &= lineEnds - 1) {
      const int i = std::countr_zero(lineEnds);
      lines.Note(p + i, dst + std::popcount(starts & ((1u << i) - 1)));
    }
    const int units = std::popcount(starts);
    const unsigned char* const next = p + kBytes + std::popcount(needed >> 32);
    // Each eighth of the window's lanes is gathered and stored whole, at least two units of it
    // real, the rest written over by the next: the last may leave up to six lanes past the
    // window's units, which the next window, or the scalar decoding of what stopped the windows,
    // writes over. After the last window they go to a buffer, so that nothing is left there.
    const bool last = end - next < kReach || dstEnd - (dst + units) < kBytes;
    char16_t buffer[kUtf8WindowBytes];
    char16_t* out = last ? buffer : dst;
    const __m256i first = Units(p);
    const __m256i second = Units(p + 16);
    const uint32_t keep[4] = {starts & 0xFF, starts >> 8 & 0xFF, starts >> 16 & 0xFF, starts >> 24};
    Store(out, Gather(_mm256_castsi256_si128(first), keep[0]));
    out += std::popcount(keep[0]);
    Store(out, Gather(_mm256_extracti128_si256(first, 1), keep[1]));
    out += std::popcount(keep[1]);
    Store(out, Gather(_mm256_castsi256_si128(second), keep[2]));
    out += std::popcount(keep[2]);
    Store(out, Gather(_mm256_extracti128_si256(second, 1), keep[3]));
    if (last) std::memcpy(dst, buffer, static_cast<size_t>(units) * sizeof(char16_t));
    dst += units;
    p = next;
  }
  pRef = p;
  dstRef = dst;
}

}  // namespace

bool Utf8WindowsAvailable() {
  static const bool available = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
  return available;
}

template <bool kLines>
void DecodeUtf8Windows(const unsigned char*& p, const unsigned char* end, char16_t*& dst,
                       char16_t* dstEnd, const LineEnds<kLines>& lines) {
  Windows(p, end, dst, dstEnd, lines);
}

#else

bool Utf8WindowsAvailable() {
  return false;
}

template <bool kLines>
void DecodeUtf8Windows(const unsigned char*&, const unsigned char*, char16_t*&, char16_t*,
                       const LineEnds<kLines>&) {}

#endif

template void DecodeUtf8Windows<true>(const unsigned char*&, const unsigned char*, char16_t*&,
                                      char16_t*, const LineEnds<true>&);
template void DecodeUtf8Windows<false>(const unsigned char*&, const unsigned char*, char16_t*&,
                                       char16_t*, const LineEnds<false>&);

}  // namespace bextu
