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
  const char* in = bytes.data();
  size_t in_left = bytes.size();
  while (in_left > 0) {
    // ASCII is the bulk of most logs: copy it directly.
    while (in_left > 0 && static_cast<unsigned char>(*in) < 0x80) {
      out.push_back(static_cast<char16_t>(*in));
      ++in;
      --in_left;
    }
    if (in_left == 0) break;
    // A CP932 byte never yields more than one UTF-16 unit.
    size_t old = out.size();
    size_t room = in_left * sizeof(char16_t);
    out.resize(old + in_left);
    char* dst = reinterpret_cast<char*>(out.data() + old);
    size_t out_left = room;
    bool ok = Decoder().Run(in, in_left, dst, out_left);
    out.resize(old + (room - out_left) / sizeof(char16_t));
    if (!ok && in_left > 0) {
      out.push_back(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(*in)));
      ++in;
      --in_left;
    }
  }
}

std::u16string DecodeCp932(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  DecodeCp932(bytes, out);
  return out;
}

void EncodeCp932(std::u16string_view text, std::string& out) {
  const char16_t* p = text.data();
  const char16_t* end = p + text.size();
  while (p < end) {
    while (p < end && *p < 0x80) out.push_back(static_cast<char>(*p++));
    if (p == end) break;
    const char16_t* run = p;
    while (p < end && !IsEscapedByte(*p)) ++p;
    const char* in = reinterpret_cast<const char*>(run);
    size_t in_left = static_cast<size_t>(p - run) * sizeof(char16_t);
    while (in_left > 0) {
      size_t old = out.size();
      size_t room = in_left + 8;
      out.resize(old + room);
      char* dst = out.data() + old;
      size_t out_left = room;
      bool ok = Encoder().Run(in, in_left, dst, out_left);
      out.resize(old + (room - out_left));
      if (!ok && in_left > 0) {
        // Not in CP932: one "?" per character; a surrogate pair is one character.
        char16_t c = *reinterpret_cast<const char16_t*>(in);
        size_t skip = 1;
        if (c >= 0xD800 && c <= 0xDBFF && in_left >= 4) {
          char16_t d = *reinterpret_cast<const char16_t*>(in + 2);
          if (d >= 0xDC00 && d <= 0xDFFF) skip = 2;
        }
        out.push_back('?');
        in += skip * sizeof(char16_t);
        in_left -= skip * sizeof(char16_t);
      }
    }
    while (p < end && IsEscapedByte(*p)) out.push_back(static_cast<char>(*p++ - 0xDC00));
  }
}

std::string EncodeCp932(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  EncodeCp932(text, out);
  return out;
}

}  // namespace bextu
