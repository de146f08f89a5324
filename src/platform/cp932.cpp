#include "platform/cp932.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/byte_runs.h"
#include "platform/cp932_table.h"

namespace bextu {
namespace {

// Copies the CR LF at `p` to `dst` as a line end; moves both.
template <bool kLines>
void CopyCrLf(const Cp932Table& t, const unsigned char*& p, char16_t*& dst,
              const LineEnds<kLines>& lines) {
  lines.Note(p, dst);
  dst[0] = t.single['\r'];
  dst[1] = t.single['\n'];
  p += 2;
  dst += 2;
}

// Decodes the two-byte characters from `p` on until bytes that make none or `stop`; moves both.
// They come in runs, the bulk of Japanese text: four pairs a step, in locals that no store of a
// unit could change. Decoding by lines (where `stop` is the end of the bytes) goes on past the
// CR LF between lines of Japanese text, and past the bytes that stand alone (halfwidth katakana).
template <bool kLines>
void DecodePairs(const Cp932Table& t, const unsigned char*& p, const unsigned char* stop,
                 char16_t*& dst, const LineEnds<kLines>& lines) {
  const char16_t* pairs = t.pairs.data();
  const unsigned char* q = p;
  char16_t* d = dst;
  for (;;) {
    while (stop - q >= 8) {
      const char16_t u0 = pairs[q[0] << 8 | q[1]];
      if (u0 == 0) break;
      d[0] = u0;
      const char16_t u1 = pairs[q[2] << 8 | q[3]];
      if (u1 == 0) {
        q += 2;
        d += 1;
        break;
      }
      d[1] = u1;
      const char16_t u2 = pairs[q[4] << 8 | q[5]];
      if (u2 == 0) {
        q += 4;
        d += 2;
        break;
      }
      d[2] = u2;
      const char16_t u3 = pairs[q[6] << 8 | q[7]];
      if (u3 == 0) {
        q += 6;
        d += 3;
        break;
      }
      d[3] = u3;
      q += 8;
      d += 4;
    }
    for (char16_t u; stop - q >= 2 && (u = pairs[q[0] << 8 | q[1]]) != 0; q += 2) *d++ = u;
    if constexpr (!kLines) break;
    if (stop - q >= 2 && q[0] == '\r' && q[1] == '\n') {
      CopyCrLf(t, q, d, lines);
    } else if (q != stop && q[0] >= 0x80) {
      *d++ = t.single[*q++];
    } else {
      break;
    }
  }
  p = q;
  dst = d;
}

// Decodes from `p` until `end` or until `dst` reaches `dstEnd`; moves both.
template <bool kLines>
void Decode(const Cp932Table& t, const unsigned char*& p, const unsigned char* end, char16_t*& dst,
            char16_t* dstEnd, const LineEnds<kLines>& lines) {
  const char16_t* single = t.single.data();
  const bool ascii = t.decodesAscii;
  // Decoding by lines has room for a unit per byte: only the bytes bound it.
  const auto room = [&](ptrdiff_t units) { return kLines || dstEnd - dst >= units; };
  while (p < end && room(1)) {
    if (*p < 0x80 && ascii) {
      CopyAsciiRun(p, end, dst, room, lines);
      continue;
    }
    // Up to `stop` both the bytes and the room suffice for every pair.
    const unsigned char* stop = end;
    if (!kLines && dstEnd - dst < (end - p) / 2) stop = p + 2 * (dstEnd - dst);
    DecodePairs(t, p, stop, dst, lines);
    if (p == end || !room(1)) continue;
    // The CR LF between lines of Japanese text (which by lines the pairs go on past): back to
    // the pairs without an ASCII run.
    if (end - p >= 2 && room(2) && p[0] == '\r' && p[1] == '\n') {
      CopyCrLf(t, p, dst, lines);
      continue;
    }
    if (*p < 0x80 && ascii) continue;
    // A byte on its own: halfwidth katakana, or one that is no character.
    if (kLines && IsLineEndByte(*p)) lines.Note(p, dst);
    *dst++ = single[*p++];
  }
}

bool IsSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// The code of the unit at `p` when it has none that reads back as itself, `step` the units it
// takes: the byte of a reserved code point, else (and `exact` becomes false) iconv's code of a
// one-way mapping or "?".
uint16_t UnitCode(const Cp932Table& t, const char16_t* p, const char16_t* end, size_t& step,
                  bool& exact) {
  const char16_t u = *p;
  step = 1;
  if (IsEscapedByte(u) && t.single[u - 0xDC00] == u) return static_cast<uint16_t>(u - 0xDC00);
  exact = false;
  // Not in CP932: one "?" per character; a surrogate pair is one character.
  if (IsHighSurrogate(u) && p + 1 < end && IsLowSurrogate(p[1])) step = 2;
  if (IsSurrogate(u)) return '?';
  const uint16_t code = OneWayCode(t, u);
  return code == kNoCode ? uint16_t{'?'} : code;
}

}  // namespace

void DecodeCp932(std::string_view bytes, std::u16string& out) {
  DecodeCp932Prefix(bytes, bytes.size(), out);
}

std::u16string DecodeCp932(std::string_view bytes) {
  std::u16string out;
  DecodeCp932(bytes, out);
  return out;
}

size_t DecodeCp932Prefix(std::string_view bytes, size_t units, std::u16string& out) {
  return DecodePrefix(bytes, units, out, [](auto& p, auto end, auto& dst, auto dstEnd) {
    Decode(kCp932Table, p, end, dst, dstEnd, LineEnds<false>{});
  });
}

size_t DecodeCp932Lines(std::string_view bytes, char16_t* out, std::vector<LineEnd>& ends) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  char16_t* dst = out;
  Decode(kCp932Table, p, p + bytes.size(), dst, out + bytes.size(), LineEnds<true>{p, out, &ends});
  return static_cast<size_t>(dst - out);
}

bool EncodeCp932(std::u16string_view text, std::string& out) {
  const Cp932Table& t = kCp932Table;
  // A unit never yields more than two bytes: room for all of them is reserved once, untouched,
  // and made usable a piece at a time, so that a long text touches only about the memory its
  // bytes fill and never moves.
  const size_t old = out.size();
  const size_t most = old + 2 * text.size();
  out.reserve(most);
  char* dst = out.data() + old;
  // Makes the room from `dst` on at least `bytes` long.
  const auto room = [&](size_t bytes) {
    const auto at = static_cast<size_t>(dst - out.data());
    if (out.size() - at < bytes) out.resize(std::min(most, at + std::max(bytes, 2 * kEncodePiece)));
  };
  const char16_t* p = text.data();
  const char16_t* end = p + text.size();
  // Held in a local: the bytes written could alias the table for all the compiler knows.
  const uint16_t* encode = t.encode.data();
  bool exact = true;
  while (p < end) {
    const char16_t* stop =
        end - p > static_cast<std::ptrdiff_t>(kEncodePiece) ? p + kEncodePiece : end;
    room(2 * static_cast<size_t>(stop - p));
    // The common case: characters whose code reads back as themselves. Two bytes are written
    // either way (the output has room for them); one or both count.
    for (uint16_t code; p < stop && (code = encode[*p]) != kNoCode; ++p) {
      const bool two = code > 0xFF;
      dst[0] = static_cast<char>(two ? code >> 8 : code);
      dst[1] = static_cast<char>(code & 0xFF);
      dst += 1 + two;
    }
    // A unit that needs care, and while the byte before stands for a lead byte that was not
    // CP932 where it was read, the unit after it: should the two bytes pair, the character takes
    // its other code if it has one that does not pair, else the lead byte is written as "?".
    char* openLead = nullptr;
    while (p < end) {
      room(2);
      const char16_t u = *p;
      uint16_t code = encode[u];
      size_t step = 1;
      if (code == kNoCode) code = UnitCode(t, p, end, step, exact);
      if (openLead) {
        const auto lead = static_cast<uint8_t>(*openLead);
        if (PairUnit(t, lead, static_cast<uint8_t>(code > 0xFF ? code >> 8 : code)) != 0) {
          const uint16_t other = DuplicateCodeAfter(t, u, lead);
          if (other != kNoCode) {
            code = other;
          } else {
            *openLead = '?';
            exact = false;
          }
        }
        openLead = nullptr;
      }
      if (code > 0xFF) {
        *dst++ = static_cast<char>(code >> 8);
        *dst++ = static_cast<char>(code & 0xFF);
      } else {
        *dst++ = static_cast<char>(code);
        if (IsEscapedByte(u) && t.lead[code]) openLead = dst - 1;
      }
      p += step;
      if (!openLead) break;
    }
  }
  out.resize(static_cast<size_t>(dst - out.data()));
  return exact;
}

std::string EncodeCp932(std::u16string_view text) {
  std::string out;
  EncodeCp932(text, out);
  return out;
}

}  // namespace bextu
