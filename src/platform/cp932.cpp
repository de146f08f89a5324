#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace bextu {
namespace {

// One iconv descriptor per direction, opened on first use and kept for the run.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: CP932 unavailable");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can; returns false at an invalid or incomplete sequence.
  bool Run(const char*& in, size_t& in_left, char*& out, size_t& out_left) {
    char* src = const_cast<char*>(in);
    size_t r = iconv(cd_, &src, &in_left, &out, &out_left);
    in = src;
    if (r != static_cast<size_t>(-1)) return true;
    if (errno == E2BIG) return true;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    return false;
  }

 private:
  iconv_t cd_;
};

Converter& Decoder() {
  static Converter c("UTF-16LE", "CP932");
  return c;
}

Converter& Encoder() {
  static Converter c("CP932", "UTF-16LE");
  return c;
}

}  // namespace

void DecodeCp932(std::string_view bytes, std::u16string& out) {
  // A CP932 byte never yields more than one UTF-16 unit: size the output once.
  const size_t old = out.size();
  out.resize(old + bytes.size());
  char16_t* dst = out.data() + old;
  const char* in = bytes.data();
  size_t in_left = bytes.size();
  while (in_left > 0) {
    // ASCII is the bulk of most logs: copy it directly.
    while (in_left > 0 && static_cast<unsigned char>(*in) < 0x80) {
      *dst++ = static_cast<char16_t>(*in++);
      --in_left;
    }
    if (in_left == 0) break;
    char* out_bytes = reinterpret_cast<char*>(dst);
    size_t out_left = in_left * sizeof(char16_t);
    bool ok = Decoder().Run(in, in_left, out_bytes, out_left);
    dst = reinterpret_cast<char16_t*>(out_bytes);
    if (!ok && in_left > 0) {
      *dst++ = static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(*in++));
      --in_left;
    }
  }
  out.resize(static_cast<size_t>(dst - out.data()));
}

std::u16string DecodeCp932(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  DecodeCp932(bytes, out);
  return out;
}

namespace {

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

void EncodeCp932(std::u16string_view text, std::string& out) {
  // A unit never yields more than two bytes: size the output once.
  const size_t old = out.size();
  out.resize(old + 2 * text.size());
  char* dst = out.data() + old;
  const char16_t* p = text.data();
  const char16_t* end = p + text.size();
  while (p < end) {
    while (p < end && *p < 0x80) *dst++ = static_cast<char>(*p++);
    if (p == end) break;
    // A run for iconv ends before an escaped byte; a surrogate pair stays whole.
    const char16_t* run = p;
    while (p < end && !IsEscapedByte(*p)) {
      p += (IsHighSurrogate(*p) && p + 1 < end && IsLowSurrogate(p[1])) ? 2 : 1;
    }
    const char* in = reinterpret_cast<const char*>(run);
    size_t in_left = static_cast<size_t>(p - run) * sizeof(char16_t);
    while (in_left > 0) {
      size_t out_left = in_left;
      bool ok = Encoder().Run(in, in_left, dst, out_left);
      if (!ok && in_left > 0) {
        // Not in CP932: one "?" per character; a surrogate pair is one character.
        const char16_t* c = reinterpret_cast<const char16_t*>(in);
        size_t skip = (IsHighSurrogate(c[0]) && in_left >= 4 && IsLowSurrogate(c[1])) ? 2 : 1;
        *dst++ = '?';
        in += skip * sizeof(char16_t);
        in_left -= skip * sizeof(char16_t);
      }
    }
    while (p < end && IsEscapedByte(*p)) *dst++ = static_cast<char>(*p++ - 0xDC00);
  }
  out.resize(static_cast<size_t>(dst - out.data()));
}

size_t Cp932RoundTripLength(std::u16string_view text) {
  size_t length = text.size();
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1])) {
      --length;
      ++i;
    }
  }
  return length;
}

std::string EncodeCp932(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  EncodeCp932(text, out);
  return out;
}

}  // namespace bextu
