// The process's peak memory, for the benchmarks' reports.
#pragma once

namespace bextu::bench {

// The peak resident set of this process in kB: VmHWM, which unlike getrusage's figure does not
// include what the parent held before the exec.
long PeakRssKb();

}  // namespace bextu::bench
