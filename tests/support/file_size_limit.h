// Limits the size of the files this process may write, as `ulimit -f` does; for tests that run
// in a child process of their own.
#pragma once

#include <sys/resource.h>

namespace bextu {

// Sets the process's file-size limit (soft and hard) to `bytes`; false when the system refuses.
bool LimitFileSize(rlim_t bytes);

}  // namespace bextu
