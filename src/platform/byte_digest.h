// A 64-bit digest of a stream of bytes, the same however the stream is cut into pieces: tells
// whether a file still holds the bytes that were read from it.
#pragma once

#include <cstdint>
#include <string_view>

namespace bextu {

class ByteDigest {
 public:
  // Takes the next bytes of the stream.
  void Add(std::string_view bytes);

  // The digest of all bytes taken so far, their count included.
  uint64_t Value() const;

 private:
  void Mix(uint64_t word);

  uint64_t hash_ = 0xcbf29ce484222325u;
  uint64_t count_ = 0;
  uint64_t partial_ = 0;  // the bytes of an unfinished 8-byte word, low byte first
};

}  // namespace bextu
