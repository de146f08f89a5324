// What a whole read of a log found, handed on to those who would otherwise read the log again:
// the journal's base takes its digest, following whether the log may still tell its encoding.
#pragma once

#include <cstdint>

#include "platform/file_identity.h"

namespace bextu {

struct LogRead {
  FileIdentity identity;  // the file and its state when it was read; its size is the bytes read
  uint64_t digest = 0;    // of those bytes (platform/byte_digest.h)
  bool ascii = false;     // every one of them is ASCII (none of an empty file is not)
};

}  // namespace bextu
