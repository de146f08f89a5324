// The codec's round trip: any bytes decode to text that encodes back to the same bytes.
#include <cstdlib>
#include <string_view>

#include "platform/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string text = bextu::DecodeCp932(bytes);
  if (bextu::EncodeCp932(text) != bytes) std::abort();
  return 0;
}
