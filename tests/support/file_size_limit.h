// Limits the size of the files this process may write, as `ulimit -f` does; for tests that run
// in a child process of their own.
#pragma once

#include <sys/resource.h>

#include <functional>

namespace bextu {

// Sets the process's file-size limit (soft and hard) to `bytes`; false when the system refuses.
bool LimitFileSize(rlim_t bytes);

// Runs `step` in a child process whose files cannot grow past `limit` bytes, with SIGXFSZ
// ignored, so that writes fail with EFBIG as on a full disk; the step's result is the child's
// exit code (0..255), -1 when the child did not exit normally.
int UnderFileSizeLimit(rlim_t limit, const std::function<int()>& step);

}  // namespace bextu
