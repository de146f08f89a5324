// Keeps the calling thread on the processor it runs on while it lives, as `taskset -c N` would,
// for tests of what the program does differently on a single processor.
#pragma once

#include <sched.h>

namespace bextu {

class OneProcessor {
 public:
  OneProcessor() {
    CPU_ZERO(&before_);
    held_ = sched_getaffinity(0, sizeof before_, &before_) == 0;
    cpu_set_t one;
    CPU_ZERO(&one);
    const int cpu = sched_getcpu();
    CPU_SET(cpu < 0 ? 0 : cpu, &one);
    if (held_) held_ = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~OneProcessor() {
    if (held_) sched_setaffinity(0, sizeof before_, &before_);
  }
  OneProcessor(const OneProcessor&) = delete;
  OneProcessor& operator=(const OneProcessor&) = delete;

  // False when the system refused: the thread runs where it did.
  bool Held() const { return held_; }

 private:
  cpu_set_t before_;
  bool held_ = false;
};

}  // namespace bextu
