// Writes the CP932 conversion tables as C++ source, made from the build system's iconv, so that
// the program's mapping is exactly the system's (bytes that are not CP932 included) and costs
// nothing at start. Usage: make_cp932_tables OUT.cpp
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kNoCode = 0xFFFF;

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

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

struct Tables {
  std::vector<uint32_t> single = std::vector<uint32_t>(256);
  std::vector<uint32_t> lead = std::vector<uint32_t>(256);
  std::vector<uint32_t> pairs = std::vector<uint32_t>(0x10000);
  std::vector<uint32_t> encode = std::vector<uint32_t>(0x10000, kNoCode);
  std::vector<uint32_t> oneWay;
  std::vector<uint32_t> duplicates;
  bool decodesAscii = true;
  bool encodesAscii = true;
};

void BuildDecoding(Iconv& decoder, Tables& t) {
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    int error = 0;
    const char16_t u = DecodedUnit(decoder, &byte, 1, error);
    // Only a lead byte is incomplete on its own.
    t.lead[b] = error == EINVAL;
    t.single[b] = u != 0 || (b == 0 && error == 0) ? u : 0xDC00u + static_cast<uint32_t>(b);
  }
  for (int lead = 0; lead < 256; ++lead) {
    if (!t.lead[lead]) continue;
    for (int trail = 0; trail < 256; ++trail) {
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      int error = 0;
      t.pairs[lead << 8 | trail] = DecodedUnit(decoder, bytes, 2, error);
    }
  }
  for (uint32_t b = 0; b < 0x80; ++b) {
    if (t.single[b] != b) t.decodesAscii = false;
  }
}

void BuildEncoding(Iconv& encoder, Tables& t) {
  for (uint32_t u = 0; u < 0x10000; ++u) {
    if (IsSurrogate(u)) continue;
    const auto unit = static_cast<char16_t>(u);
    unsigned char bytes[4];
    int error = 0;
    int n = encoder.Convert(reinterpret_cast<const char*>(&unit), sizeof(unit),
                            reinterpret_cast<char*>(bytes), sizeof(bytes), error);
    uint32_t code;
    if (n == 1 && !t.lead[bytes[0]]) {
      code = bytes[0];
    } else if (n == 2 && t.lead[bytes[0]]) {
      code = uint32_t{bytes[0]} << 8 | bytes[1];
    } else {
      continue;
    }
    const uint32_t back = code < 0x100 ? t.single[code] : t.pairs[code];
    if (back == u) {
      t.encode[u] = code;
    } else {
      t.oneWay.push_back(u << 16 | code);
    }
  }
  for (uint32_t code = 0; code < 0x10000; ++code) {
    const uint32_t u = t.pairs[code];
    if (u != 0 && t.encode[u] != code && t.encode[u] != kNoCode) {
      t.duplicates.push_back(u << 16 | code);
    }
  }
  std::sort(t.duplicates.begin(), t.duplicates.end());
  for (uint32_t u = 0; u < 0x80; ++u) {
    if (t.encode[u] != u) t.encodesAscii = false;
  }
}

void WriteArray(std::ofstream& out, const char* name, const std::vector<uint32_t>& values) {
  out << "constexpr " << name << " = {";
  for (size_t i = 0; i < values.size(); ++i) {
    out << (i % 16 == 0 ? "\n    " : " ") << "0x" << std::hex << values[i] << std::dec << ",";
  }
  out << "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cp932_tables OUT.cpp\n");
    return 2;
  }
  Iconv decoder("UTF-16LE", "CP932");
  Iconv encoder("CP932", "UTF-16LE");
  if (!decoder.ok() || !encoder.ok()) {
    std::fprintf(stderr, "make_cp932_tables: this system's iconv has no CP932\n");
    return 1;
  }
  Tables t;
  BuildDecoding(decoder, t);
  BuildEncoding(encoder, t);

  std::ofstream out(argv[1]);
  out << "// Made by tools/make_cp932_tables.cpp from the build system's iconv: do not edit.\n"
         "#include \"platform/cp932_table.h\"\n\nnamespace bextu {\nnamespace {\n\n";
  WriteArray(out, "uint32_t kOneWay[]", t.oneWay);
  WriteArray(out, "uint32_t kDuplicates[]", t.duplicates);
  out << "\n}  // namespace\n\nconst Cp932Table kCp932Table = {\n";
  const auto field = [&](const char* name, const std::vector<uint32_t>& values, bool flags) {
    out << "    ." << name << " = {{";
    for (size_t i = 0; i < values.size(); ++i) {
      out << (i % 16 == 0 ? "\n        " : " ");
      if (flags) {
        out << (values[i] ? "true" : "false");
      } else {
        out << "0x" << std::hex << values[i] << std::dec;
      }
      out << ",";
    }
    out << "\n    }},\n";
  };
  field("single", t.single, false);
  field("lead", t.lead, true);
  field("pairs", t.pairs, false);
  out << "    .decodesAscii = " << (t.decodesAscii ? "true" : "false") << ",\n";
  field("encode", t.encode, false);
  out << "    .oneWay = kOneWay,\n    .duplicates = kDuplicates,\n";
  out << "    .encodesAscii = " << (t.encodesAscii ? "true" : "false") << ",\n};\n\n";
  out << "}  // namespace bextu\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_cp932_tables: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
