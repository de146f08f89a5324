#include "platform/cp932.h"

#include <cstdint>
#include <cstring>

#include "platform/cp932_table.h"

namespace bextu {
namespace {

constexpr uint64_t kHighBits8 = 0x8080808080808080ULL;  // any byte of eight not ASCII
constexpr uint64_t kNonAscii4 = 0xFF80FF80FF80FF80ULL;  // any unit of four not ASCII

// Decodes from `p` until `end` or until `dst` reaches `dstEnd`; moves both.
void Decode(const Cp932Table& t, const unsigned char*& p, const unsigned char* end, char16_t*& dst,
            char16_t* dstEnd) {
  while (p < end && dst < dstEnd) {
    if (*p < 0x80 && t.decodesAscii) {
      // ASCII runs are the bulk of most logs: eight bytes at a time.
      while (end - p >= 8 && dstEnd - dst >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & kHighBits8) break;
        for (int i = 0; i < 8; ++i) dst[i] = p[i];
        p += 8;
        dst += 8;
      }
      while (p < end && dst < dstEnd && *p < 0x80) *dst++ = *p++;
      continue;
    }
    const unsigned char b = *p;
    if (t.row[b] != 0 && p + 1 < end) {
      const char16_t u = t.pairs[t.row[b] - 1][p[1]];
      if (u != 0) {
        *dst++ = u;
        p += 2;
        continue;
      }
    }
    *dst++ = t.single[b];
    ++p;
  }
}

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

bool IsSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

bool IsOneWay(const Cp932Table& t, char16_t u) {
  return (t.oneWay[u / 64] >> (u % 64)) & 1;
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
  Decode(Cp932DecodeTable(), p, p + bytes.size(), dst, dst + limit);
  out.resize(static_cast<size_t>(dst - out.data()));
  return static_cast<size_t>(reinterpret_cast<const char*>(p) - bytes.data());
}

bool EncodeCp932(std::u16string_view text, std::string& out) {
  const Cp932Table& t = Cp932EncodeTable();
  // A unit never yields more than two bytes: size the output once.
  const size_t old = out.size();
  out.resize(old + 2 * text.size());
  char* dst = out.data() + old;
  const char16_t* p = text.data();
  const char16_t* end = p + text.size();
  // The last byte written when it stands for a lead byte that was not CP932 where it was read:
  // should it pair with the byte that follows, it becomes "?".
  char* openLead = nullptr;
  bool exact = true;
  while (p < end) {
    const char16_t u = *p;
    uint16_t code;
    size_t step = 1;
    if (u < 0x80 && t.encodesAscii) {
      code = u;
    } else if (IsEscapedByte(u)) {
      const auto b = static_cast<uint16_t>(u - 0xDC00);
      code = t.single[b] == u ? b : uint16_t{'?'};
    } else if (IsSurrogate(u)) {
      // Not in CP932: one "?" per character; a surrogate pair is one character.
      step = IsHighSurrogate(u) && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF ? 2 : 1;
      code = '?';
    } else {
      code = t.encode[u];
      if (code == kNoCode) code = '?';
    }
    if (code == '?' && u != '?') {
      exact = false;
    } else if (!IsEscapedByte(u) && IsOneWay(t, u)) {
      exact = false;
    }
    if (openLead) {
      // A lead byte that was not CP932 where it was read pairs with nothing after it either: the
      // character takes its other code if it has one that does not pair, else the lead is "?".
      const auto lead = static_cast<uint8_t>(*openLead);
      if (PairUnit(t, lead, static_cast<uint8_t>(code >= 0x100 ? code >> 8 : code)) != 0) {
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
    if (code >= 0x100) {
      *dst++ = static_cast<char>(code >> 8);
      *dst++ = static_cast<char>(code & 0xFF);
    } else {
      *dst++ = static_cast<char>(code);
      if (IsEscapedByte(u) && t.row[code] != 0) openLead = dst - 1;
    }
    p += step;
    // ASCII after ASCII: four units at a time.
    if (code < 0x80 && t.encodesAscii && !openLead) {
      while (end - p >= 4) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & kNonAscii4) break;
        for (int i = 0; i < 4; ++i) dst[i] = static_cast<char>(p[i]);
        p += 4;
        dst += 4;
      }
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
