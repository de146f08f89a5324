/*
 * Reads and resets the process's peak memory through /proc, with getrusage as the fallback for
 * reading.
 */
#include "peak_memory.h"

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace bextu::bench {

long PeakRssKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      long kb = 0;
      if (status >> kb) return kb;
      break;
    }
    // Drops the rest of the line, so that the next word read is a key again.
    status.ignore(4096, '\n');
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

bool ResetPeakRss() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  // The flush above has forced the write out, so a refusal by the system shows here.
  return static_cast<bool>(clear);
}

}  // namespace bextu::bench
