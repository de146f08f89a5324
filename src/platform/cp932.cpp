#include "platform/cp932.h"

#include <cstdint>
#include <cstring>

#include "platform/byte_runs.h"
#include "platform/cp932_table.h"

namespace bextu {
namespace {

// Decodes from `p` until `end` or until `dst` reaches `dstEnd`; moves both.
template <bool kLines>
void Decode(const Cp932Table& t, const unsigned char*& p, const unsigned char* end, char16_t*& dst,
            char16_t* dstEnd, const LineEnds<kLines>& lines) {
  const char16_t* pairs = t.pairs.data();
  const char16_t* single = t.single.data();
  const bool ascii = t.decodesAscii;
  // Decoding by lines has room for a unit per byte: only the bytes bound it.
  const auto room = [&](ptrdiff_t units) { return kLines || dstEnd - dst >= units; };
  while (p < end && room(1)) {
    if (*p < 0x80 && ascii) {
      CopyAsciiRun(p, end, dst, room, lines);
      continue;
    }
    // Two-byte characters come in runs as well: the bulk of Japanese text. Up to `stop` both
    // the bytes and the room suffice for every pair.
    const unsigned char* stop = end;
    if (!kLines && dstEnd - dst < (end - p) / 2) stop = p + 2 * (dstEnd - dst);
    while (stop - p >= 2) {
      const char16_t u = pairs[p[0] << 8 | p[1]];
      if (u == 0) break;
      *dst++ = u;
      p += 2;
    }
    if (p == end || !room(1) || (*p < 0x80 && ascii)) continue;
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
  // A byte never yields more than one unit: size the output once.
  const size_t limit = units < bytes.size() ? units : bytes.size();
  const size_t old = out.size();
  out.resize(old + limit);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  char16_t* dst = out.data() + old;
  Decode(kCp932Table, p, p + bytes.size(), dst, dst + limit, LineEnds<false>{});
  out.resize(static_cast<size_t>(dst - out.data()));
  return static_cast<size_t>(reinterpret_cast<const char*>(p) - bytes.data());
}

size_t DecodeCp932Lines(std::string_view bytes, char16_t* out, std::vector<LineEnd>& ends) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  char16_t* dst = out;
  Decode(kCp932Table, p, p + bytes.size(), dst, out + bytes.size(), LineEnds<true>{p, out, &ends});
  return static_cast<size_t>(dst - out);
}

bool EncodeCp932(std::u16string_view text, std::string& out) {
  const Cp932Table& t = kCp932Table;
  // A unit never yields more than two bytes: size the output once.
  const size_t old = out.size();
  out.resize(old + 2 * text.size());
  char* dst = out.data() + old;
  const char16_t* p = text.data();
  const char16_t* end = p + text.size();
  // Held in a local: the bytes written could alias the table for all the compiler knows.
  const uint16_t* encode = t.encode.data();
  bool exact = true;
  while (p < end) {
    // The common case: characters whose code reads back as themselves. Two bytes are written
    // either way (the output has room for them); one or both count.
    for (uint16_t code; p < end && (code = encode[*p]) != kNoCode; ++p) {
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
