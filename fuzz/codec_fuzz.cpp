// The codec's round trip: any bytes decode to text that encodes to bytes of the same length that
// read back as the same text; only a character that CP932 holds under two codes may come back
// under the other one.
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string text = bextu::DecodeCp932(bytes);
  std::string encoded;
  if (!bextu::EncodeCp932(text, encoded)) std::abort();
  if (encoded.size() != bytes.size() || bextu::DecodeCp932(encoded) != text) std::abort();
  return 0;
}
