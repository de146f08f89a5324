#include "support/file_size_limit.h"

namespace bextu {

bool LimitFileSize(rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

}  // namespace bextu
