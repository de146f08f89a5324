// The codec's round trip: any bytes decode to text that encodes to bytes of the same length that
// read back as the same text; only a character that CP932 holds under two codes may come back
// under the other one. Decoding by lines and decoding a prefix give that same text: by lines
// with no unit written past it and every CR, every LF not after a CR, as a line end at its unit;
// a prefix as the units asked for, the bytes it took decoding to them and the rest to the rest.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp932.h"

namespace {

void CheckLines(std::string_view bytes, const std::u16string& text) {
  std::u16string out(bytes.size() + 1, u'#');
  std::vector<bextu::LineEnd> ends;
  const size_t units = bextu::DecodeCp932Lines(bytes, out.data(), ends);
  if (std::u16string_view(out).substr(0, units) != text) std::abort();
  if (out.find_first_not_of(u'#', units) != std::u16string::npos) std::abort();
  // CR and LF are never part of a two-byte character: the k-th CR or LF byte is the k-th CR or
  // LF unit.
  size_t unit = 0;
  size_t next = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    while (unit < text.size() && text[unit] != u'\r' && text[unit] != u'\n') ++unit;
    if (unit == text.size()) std::abort();
    if (bytes[i] == '\r' || i == 0 || bytes[i - 1] != '\r') {
      if (next == ends.size() || ends[next].byte != i || ends[next].unit != unit) std::abort();
      ++next;
    }
    ++unit;
  }
  if (next != ends.size()) std::abort();
}

void CheckPrefix(std::string_view bytes, const std::u16string& text) {
  // The number of units asked for comes from the input's first bytes.
  size_t units = 0;
  for (size_t i = 0; i < 2 && i < bytes.size(); ++i)
    units = units << 8 | static_cast<unsigned char>(bytes[i]);
  units %= text.size() + 2;
  std::u16string prefix = u"@";
  const size_t taken = bextu::DecodeCp932Prefix(bytes, units, prefix);
  const std::u16string_view expected = std::u16string_view(text).substr(0, units);
  if (std::u16string_view(prefix).substr(1) != expected || prefix[0] != u'@') std::abort();
  if (taken > bytes.size() || bextu::DecodeCp932(bytes.substr(0, taken)) != expected) std::abort();
  if (bextu::DecodeCp932(bytes.substr(taken)) != text.substr(expected.size())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string text = bextu::DecodeCp932(bytes);
  std::string encoded;
  if (!bextu::EncodeCp932(text, encoded)) std::abort();
  if (encoded.size() != bytes.size() || bextu::DecodeCp932(encoded) != text) std::abort();
  CheckLines(bytes, text);
  CheckPrefix(bytes, text);
  return 0;
}
