/*
 * Feeds each piece into one running XXH3 state; taking the digest leaves that state unchanged, so
 * more bytes may follow.
 */
#include "platform/byte_digest.h"

#include <new>

namespace bextu {

ByteDigest::ByteDigest() : state_(XXH3_createState()) {
  if (!state_) throw std::bad_alloc();
  XXH3_64bits_reset(state_.get());
}

void ByteDigest::Add(std::string_view bytes) {
  XXH3_64bits_update(state_.get(), bytes.data(), bytes.size());
}

uint64_t ByteDigest::Value() const {
  return XXH3_64bits_digest(state_.get());
}

}  // namespace bextu
