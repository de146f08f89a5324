#include "platform/utf8_codec.h"

#include <cstdint>
#include <cstring>

namespace bextu {
namespace {

constexpr uint64_t kHighBits8 = 0x8080808080808080ULL;  // any byte of eight not ASCII
constexpr uint64_t kOnes8 = 0x0101010101010101ULL;

// True when one of eight ASCII bytes is a CR or an LF (see the CP932 codec).
bool HasLineEndByte(uint64_t word) {
  const uint64_t notLf = (word ^ ('\n' * kOnes8)) + 0x7F * kOnes8;
  const uint64_t notCr = (word ^ ('\r' * kOnes8)) + 0x7F * kOnes8;
  return (notLf & notCr & kHighBits8) != kHighBits8;
}

bool IsContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// The sequence at `p` as in Utf8SequenceLength, with `left` bytes available.
int SequenceLength(const unsigned char* p, size_t left) {
  const unsigned char b = p[0];
  if (b < 0x80) return 1;
  int length = 0;
  unsigned char low = 0x80;   // the range of the second byte, narrowed against overlong forms,
  unsigned char high = 0xBF;  // surrogates and code points past U+10FFFF
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (left < 2) return -1;
  if (p[1] < low || p[1] > high) return 0;
  for (int i = 2; i < length; ++i) {
    if (left < static_cast<size_t>(i) + 1) return -1;
    if (!IsContinuation(p[i])) return 0;
  }
  return length;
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

// Decodes from `p` until `end` or until `dst` reaches `dstEnd`; moves both.
template <bool kLines>
void Decode(const unsigned char*& p, const unsigned char* end, char16_t*& dst, char16_t* dstEnd,
            const LineEnds<kLines>& lines) {
  // Decoding by lines has room for a unit per byte: only the bytes bound it.
  const auto room = [&](ptrdiff_t units) { return kLines || dstEnd - dst >= units; };
  while (p < end && room(1)) {
    if (*p < 0x80) {
      // ASCII runs are the bulk of many logs: eight bytes at a time.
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
        if (kLines && (*p == '\n' || *p == '\r')) lines.Note(p, dst);
        *dst++ = *p++;
      }
      continue;
    }
    // Three-byte characters come in runs: the bulk of Japanese text.
    while (end - p >= 3 && room(1) && (p[0] & 0xF0) == 0xE0 && IsContinuation(p[1]) &&
           IsContinuation(p[2])) {
      const auto u =
          static_cast<char16_t>((p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
      if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF)) break;  // overlong or a surrogate
      *dst++ = u;
      p += 3;
    }
    if (p == end || !room(1) || *p < 0x80) continue;
    const int length = SequenceLength(p, static_cast<size_t>(end - p));
    if (length == 2) {
      *dst++ = static_cast<char16_t>((p[0] & 0x1F) << 6 | (p[1] & 0x3F));
    } else if (length == 3) {
      *dst++ = static_cast<char16_t>((p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
    } else if (length == 4) {
      if (!room(2)) return;
      const uint32_t c =
          (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
      *dst++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      *dst++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      *dst++ = static_cast<char16_t>(0xDC00 + *p++);  // a byte that begins no character
      continue;
    }
    p += length;
  }
}

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

int Utf8SequenceLength(std::string_view bytes) {
  if (bytes.empty()) return -1;
  return SequenceLength(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void DecodeUtf8(std::string_view bytes, std::u16string& out) {
  DecodeUtf8Prefix(bytes, bytes.size(), out);
}

size_t DecodeUtf8Prefix(std::string_view bytes, size_t units, std::u16string& out) {
  // A byte never yields more than one unit: size the output once.
  const size_t limit = units < bytes.size() ? units : bytes.size();
  const size_t old = out.size();
  out.resize(old + limit);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  char16_t* dst = out.data() + old;
  Decode(p, p + bytes.size(), dst, dst + limit, LineEnds<false>{});
  out.resize(static_cast<size_t>(dst - out.data()));
  return static_cast<size_t>(reinterpret_cast<const char*>(p) - bytes.data());
}

size_t DecodeUtf8Lines(std::string_view bytes, char16_t* out, std::vector<LineEnd>& ends) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  char16_t* dst = out;
  Decode(p, p + bytes.size(), dst, out + bytes.size(), LineEnds<true>{p, out, &ends});
  return static_cast<size_t>(dst - out);
}

bool EncodeUtf8(std::u16string_view text, std::string& out) {
  const size_t old = out.size();
  bool exact = true;
  bool escapes = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      out.push_back(static_cast<char>(0xC0 | u >> 6));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      const uint32_t c = 0x10000 + ((u - 0xD800u) << 10) + (text[++i] - 0xDC00u);
      out.push_back(static_cast<char>(0xF0 | c >> 18));
      out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (IsEscapedByte(u)) {
      out.push_back(static_cast<char>(u - 0xDC00));
      escapes = true;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out.push_back('?');  // a lone surrogate is no character
      exact = false;
    } else {
      out.push_back(static_cast<char>(0xE0 | u >> 12));
      out.push_back(static_cast<char>(0x80 | (u >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  // Bytes that stood alone where they were read may meet others and form a character.
  if (exact && escapes) {
    std::u16string again;
    DecodeUtf8(std::string_view(out).substr(old), again);
    exact = again == text;
  }
  return exact;
}

}  // namespace bextu
