#include "codec_bench.h"

#include <iconv.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace bextu::bench {
namespace {

constexpr int kRounds = 11;  // the best of these rounds counts

// Seconds that `work` takes.
double Seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count();
}

// iconv over all of `in` into `out`, skipping what it cannot convert as the codec's callers
// would: the same work as the codec's, done by the system.
void IconvAll(iconv_t cd, const std::string& in, size_t unit, std::string& out) {
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  out.resize(2 * in.size() + 16);
  char* dst = out.data();
  size_t room = out.size();
  while (left > 0) {
    if (iconv(cd, &src, &left, &dst, &room) != static_cast<size_t>(-1)) break;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    size_t skip = std::min(unit, left);
    src += skip;
    left -= skip;
  }
  out.resize(out.size() - room);
}

double MbPerSecond(size_t bytes, double seconds) {
  return static_cast<double>(bytes) / 1e6 / seconds;
}

}  // namespace

bool CodecBench(const char* path) {
  std::string bytes;
  if (const int error = ReadWholeFile(path, bytes).Code(); error != 0) {
    std::fprintf(stderr, "bextu_bench: cannot read %s: %s\n", path, std::strerror(error));
    return false;
  }
  auto start = std::chrono::steady_clock::now();
  std::u16string text = DecodeCp932(std::string_view(bytes.data(), 1));
  EncodeCp932(text);  // the tables' first use
  // The codec of the file's encoding, as a read of the log would decide it.
  const TextEncoding encoding = DetectEncoding(bytes);
  const char* name = encoding == TextEncoding::Utf8 ? "UTF-8" : "CP932";
  std::chrono::duration<double> tables = std::chrono::steady_clock::now() - start;

  text.clear();
  DecodeText(encoding, bytes, text);
  const std::string utf16(reinterpret_cast<const char*>(text.data()), 2 * text.size());
  iconv_t toUtf16 = iconv_open("UTF-16LE", name);
  iconv_t fromUtf16 = iconv_open(name, "UTF-16LE");
  if (toUtf16 == reinterpret_cast<iconv_t>(-1) || fromUtf16 == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "iconv: %s unavailable\n", name);
    return false;
  }
  // The rounds take turns, so that the codec and iconv meet the same load of the machine.
  double decode = 1e9, encode = 1e9, iconvDecode = 1e9, iconvEncode = 1e9;
  std::u16string decoded;
  std::string encoded;
  std::string out;
  for (int round = 0; round < kRounds; ++round) {
    decode = std::min(decode, Seconds([&] {
                        decoded.clear();
                        DecodeText(encoding, bytes, decoded);
                      }));
    iconvDecode = std::min(iconvDecode, Seconds([&] { IconvAll(toUtf16, bytes, 1, out); }));
    encode = std::min(encode, Seconds([&] {
                        encoded.clear();
                        EncodeText(encoding, text, encoded);
                      }));
    iconvEncode = std::min(iconvEncode, Seconds([&] { IconvAll(fromUtf16, utf16, 2, out); }));
  }
  iconv_close(toUtf16);
  iconv_close(fromUtf16);
  if (encoded != bytes) std::fprintf(stderr, "note: the encoded bytes differ from the file\n");

  std::printf("encoding: %s\n", name);
  std::printf("bytes: %zu\n", bytes.size());
  std::printf("units: %zu\n", text.size());
  std::printf("tables_ms: %.2f\n", tables.count() * 1e3);
  std::printf("decode_mb_s: %.0f\n", MbPerSecond(bytes.size(), decode));
  std::printf("iconv_decode_mb_s: %.0f\n", MbPerSecond(bytes.size(), iconvDecode));
  std::printf("encode_mb_s: %.0f\n", MbPerSecond(bytes.size(), encode));
  std::printf("iconv_encode_mb_s: %.0f\n", MbPerSecond(bytes.size(), iconvEncode));
  std::printf("decode_time_ratio: %.2f\n", decode / iconvDecode);
  std::printf("encode_time_ratio: %.2f\n", encode / iconvEncode);
  return true;
}

}  // namespace bextu::bench
