// A 64-bit digest of a stream of bytes, the same however the stream is cut into pieces: tells
// whether a file still holds the bytes that were read from it.
#pragma once

#include <xxhash.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace bextu {

class ByteDigest {
 public:
  ByteDigest();

  // Takes the next bytes of the stream.
  void Add(std::string_view bytes);

  // The digest of all bytes taken so far.
  uint64_t Value() const;

 private:
  struct Free {
    void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
  };
  std::unique_ptr<XXH3_state_t, Free> state_;
};

}  // namespace bextu
