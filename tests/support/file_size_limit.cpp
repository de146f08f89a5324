/*
 * Forks a child that lowers its own limit and runs the step, so the test process keeps its limit.
 */
#include "support/file_size_limit.h"

#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_io.h"

namespace bextu {

bool LimitFileSize(rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

int UnderFileSizeLimit(rlim_t limit, const std::function<int()>& step) {
  const pid_t child = fork();
  if (child == 0) {
    IgnoreFileSizeSignal();
    // 255 also reports a refused limit, so steps should return something else.
    _exit(LimitFileSize(limit) ? step() : 255);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace bextu
