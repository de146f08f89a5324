/*
 * Counts the processors in the calling thread's affinity mask, not those installed.
 */
#include "platform/processors.h"

#include <sched.h>

namespace bextu {

bool SeveralProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // Fails with EINVAL where the kernel's mask is larger than `set`.
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return true;
  return CPU_COUNT(&set) > 1;
}

}  // namespace bextu
