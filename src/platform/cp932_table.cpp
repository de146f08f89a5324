#include "platform/cp932_table.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace bextu {
namespace {

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: CP932 unavailable");
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts `in` as a whole into `out`; the number of bytes written, or -1 with `error` set.
  int Convert(const char* in, size_t size, char* out, size_t capacity, int& error) {
    char* src = const_cast<char*>(in);
    char* dst = out;
    size_t outLeft = capacity;
    error = 0;
    if (iconv(cd_, &src, &size, &dst, &outLeft) == static_cast<size_t>(-1)) {
      error = errno;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      return -1;
    }
    return static_cast<int>(capacity - outLeft);
  }

 private:
  iconv_t cd_;
};

bool IsSurrogate(uint32_t u) {
  return u >= 0xD800 && u <= 0xDFFF;
}

// The one non-surrogate unit that `bytes` decode to as a whole, or 0.
char16_t DecodedUnit(Iconv& decoder, const char* bytes, size_t size, int& error) {
  char16_t units[4];
  int n = decoder.Convert(bytes, size, reinterpret_cast<char*>(units), sizeof(units), error);
  if (n != static_cast<int>(sizeof(char16_t)) || IsSurrogate(units[0])) return 0;
  return units[0];
}

void BuildDecoding(Cp932Table& t) {
  Iconv decoder("UTF-16LE", "CP932");
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    int error = 0;
    const char16_t u = DecodedUnit(decoder, &byte, 1, error);
    // Only a lead byte is incomplete on its own.
    t.lead[b] = error == EINVAL;
    t.single[b] = u != 0 || (b == 0 && error == 0) ? u : static_cast<char16_t>(0xDC00 + b);
  }
  t.pairs.assign(0x10000, 0);
  for (int lead = 0; lead < 256; ++lead) {
    if (!t.lead[lead]) continue;
    for (int trail = 0; trail < 256; ++trail) {
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      int error = 0;
      t.pairs[lead << 8 | trail] = DecodedUnit(decoder, bytes, 2, error);
    }
  }
  t.decodesAscii = true;
  for (uint32_t b = 0; b < 0x80; ++b) {
    if (t.single[b] != b) t.decodesAscii = false;
  }
}

void BuildEncoding(Cp932Table& t) {
  Iconv encoder("CP932", "UTF-16LE");
  t.encode.assign(0x10000, kNoCode);
  for (uint32_t u = 0; u < 0x10000; ++u) {
    if (IsSurrogate(u)) continue;
    const auto unit = static_cast<char16_t>(u);
    unsigned char bytes[4];
    int error = 0;
    int n = encoder.Convert(reinterpret_cast<const char*>(&unit), sizeof(unit),
                            reinterpret_cast<char*>(bytes), sizeof(bytes), error);
    uint16_t code;
    if (n == 1 && !t.lead[bytes[0]]) {
      code = bytes[0];
    } else if (n == 2 && t.lead[bytes[0]]) {
      code = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    } else {
      continue;
    }
    const char16_t back = code < 0x100 ? t.single[code] : PairUnit(t, code >> 8, code & 0xFF);
    if (back == unit) {
      t.encode[u] = code;
    } else {
      t.oneWay.push_back(u << 16 | code);
    }
  }
  for (int lead = 0; lead < 256; ++lead) {
    for (int trail = 0; trail < 256; ++trail) {
      const char16_t u = PairUnit(t, static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
      const auto code = static_cast<uint16_t>(lead << 8 | trail);
      if (u != 0 && t.encode[u] != code && t.encode[u] != kNoCode) {
        t.duplicates.push_back(uint32_t{u} << 16 | code);
      }
    }
  }
  std::sort(t.duplicates.begin(), t.duplicates.end());
  t.encodesAscii = true;
  for (uint32_t u = 0; u < 0x80; ++u) {
    if (t.encode[u] != u) t.encodesAscii = false;
  }
}

Cp932Table& Table() {
  static Cp932Table table;
  return table;
}

}  // namespace

const Cp932Table& Cp932DecodeTable() {
  static const bool built = (BuildDecoding(Table()), true);
  (void)built;
  return Table();
}

const Cp932Table& Cp932EncodeTable() {
  static const bool built = (Cp932DecodeTable(), BuildEncoding(Table()), true);
  (void)built;
  return Table();
}

uint16_t OneWayCode(const Cp932Table& t, char16_t unit) {
  auto it = std::lower_bound(t.oneWay.begin(), t.oneWay.end(), uint32_t{unit} << 16);
  return it != t.oneWay.end() && (*it >> 16) == unit ? static_cast<uint16_t>(*it & 0xFFFF)
                                                     : kNoCode;
}

uint16_t DuplicateCodeAfter(const Cp932Table& t, char16_t unit, uint8_t lead) {
  auto it = std::lower_bound(t.duplicates.begin(), t.duplicates.end(), uint32_t{unit} << 16);
  for (; it != t.duplicates.end() && (*it >> 16) == unit; ++it) {
    const auto code = static_cast<uint16_t>(*it & 0xFFFF);
    if (PairUnit(t, lead, static_cast<uint8_t>(code >> 8)) == 0) return code;
  }
  return kNoCode;
}

}  // namespace bextu
