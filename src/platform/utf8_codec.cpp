#include "platform/utf8_codec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/byte_runs.h"
#include "platform/utf8_windows.h"

namespace bextu {
namespace {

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

// Decodes from `p` until `stop` (past it when a character begins before it), `end` or until
// `dst` reaches `dstEnd`; moves both.
template <bool kLines>
void DecodeScalar(const unsigned char*& p, const unsigned char* stop, const unsigned char* end,
                  char16_t*& dst, char16_t* dstEnd, const LineEnds<kLines>& lines) {
  // Decoding by lines has room for a unit per byte: only the bytes bound it.
  const auto room = [&](ptrdiff_t units) { return kLines || dstEnd - dst >= units; };
  while (p < stop && room(1)) {
    if (*p < 0x80) {
      CopyAsciiRun(p, end, dst, room, lines);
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

// Decodes from `p` until `end` or until `dst` reaches `dstEnd`; moves both. With windows, the
// scalar loop takes only what stops them, up to a window's length on, and gives them another try.
template <bool kLines>
void Decode(const unsigned char*& p, const unsigned char* end, char16_t*& dst, char16_t* dstEnd,
            const LineEnds<kLines>& lines, Utf8Form form) {
  if (form == Utf8Form::kScalar || !Utf8WindowsAvailable()) {
    DecodeScalar(p, end, end, dst, dstEnd, lines);
    return;
  }
  constexpr auto kWindow = static_cast<ptrdiff_t>(kUtf8WindowBytes);
  while (p < end) {
    DecodeUtf8Windows(p, end, dst, dstEnd, lines);
    const unsigned char* const before = p;
    DecodeScalar(p, end - p > kWindow ? p + kWindow : end, end, dst, dstEnd, lines);
    if (p == before) return;  // the room is full
  }
}

}  // namespace

int Utf8SequenceLength(std::string_view bytes) {
  if (bytes.empty()) return -1;
  return SequenceLength(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void DecodeUtf8(std::string_view bytes, std::u16string& out) {
  DecodeUtf8Prefix(bytes, bytes.size(), out);
}

size_t DecodeUtf8Prefix(std::string_view bytes, size_t units, std::u16string& out, Utf8Form form) {
  return DecodePrefix(bytes, units, out, [form](auto& p, auto end, auto& dst, auto dstEnd) {
    Decode(p, end, dst, dstEnd, LineEnds<false>{}, form);
  });
}

size_t DecodeUtf8Lines(std::string_view bytes, char16_t* out, std::vector<LineEnd>& ends,
                       Utf8Form form) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  char16_t* dst = out;
  Decode(p, p + bytes.size(), dst, out + bytes.size(), LineEnds<true>{p, out, &ends}, form);
  return static_cast<size_t>(dst - out);
}

bool EncodeUtf8(std::u16string_view text, std::string& out) {
  // A unit never takes more than three bytes (a pair of them four). The room is reserved once
  // and made usable a piece of the text at a time, so that a long text touches only about the
  // memory its bytes fill, and the bytes go in through a pointer.
  const size_t old = out.size();
  out.reserve(old + 3 * text.size() + 1);
  size_t at = old;  // the bytes written end here
  bool exact = true;
  bool escapes = false;
  for (size_t i = 0; i < text.size();) {
    const size_t stop = std::min(text.size(), i + kUtf8EncodePiece);
    // The piece's last unit may begin a pair, whose four bytes it takes.
    out.resize(std::max(out.size(), at + 3 * (stop - i) + 1));
    auto* dst = reinterpret_cast<unsigned char*>(out.data() + at);
    for (; i < stop; ++i) {
      const char16_t u = text[i];
      if (u < 0x80) {
        *dst++ = static_cast<unsigned char>(u);
      } else if (u < 0x800) {
        dst[0] = static_cast<unsigned char>(0xC0 | u >> 6);
        dst[1] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        dst += 2;
      } else if (u < 0xD800 || u > 0xDFFF) {
        dst[0] = static_cast<unsigned char>(0xE0 | u >> 12);
        dst[1] = static_cast<unsigned char>(0x80 | (u >> 6 & 0x3F));
        dst[2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        dst += 3;
      } else if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        const uint32_t c = 0x10000 + ((u - 0xD800u) << 10) + (text[++i] - 0xDC00u);
        dst[0] = static_cast<unsigned char>(0xF0 | c >> 18);
        dst[1] = static_cast<unsigned char>(0x80 | (c >> 12 & 0x3F));
        dst[2] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
        dst[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        dst += 4;
      } else if (IsEscapedByte(u)) {
        *dst++ = static_cast<unsigned char>(u - 0xDC00);
        escapes = true;
      } else {
        *dst++ = '?';  // a lone surrogate is no character
        exact = false;
      }
    }
    at = static_cast<size_t>(reinterpret_cast<char*>(dst) - out.data());
  }
  out.resize(at);
  // Bytes that stood alone where they were read may meet others and form a character.
  if (exact && escapes) {
    std::u16string again;
    DecodeUtf8(std::string_view(out).substr(old), again);
    exact = again == text;
  }
  return exact;
}

}  // namespace bextu
