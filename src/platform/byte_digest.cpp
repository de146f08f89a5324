#include "platform/byte_digest.h"

namespace bextu {
namespace {

constexpr uint64_t kPrime = 0x100000001b3u;

// The 8 bytes at `p`, the first one lowest, as the pieces of a word cut apart are joined.
uint64_t LoadWord(const char* p) {
  uint64_t word = 0;
  for (int k = 0; k < 8; ++k)
    word |= static_cast<uint64_t>(static_cast<unsigned char>(p[k])) << (8 * k);
  return word;
}

}  // namespace

void ByteDigest::Mix(uint64_t word) {
  hash_ = (hash_ ^ word) * kPrime;
  hash_ ^= hash_ >> 29;
}

void ByteDigest::Add(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size() && count_ % 8 != 0) {
    partial_ |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i++])) << (8 * (count_ % 8));
    if (++count_ % 8 == 0) {
      Mix(partial_);
      partial_ = 0;
    }
  }
  for (; i + 8 <= bytes.size(); i += 8) {
    Mix(LoadWord(bytes.data() + i));
    count_ += 8;
  }
  for (; i < bytes.size(); ++i) {
    partial_ |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * (count_ % 8));
    ++count_;
  }
}

uint64_t ByteDigest::Value() const {
  uint64_t hash = (hash_ ^ partial_) * kPrime;
  return (hash ^ count_) * kPrime;
}

}  // namespace bextu
