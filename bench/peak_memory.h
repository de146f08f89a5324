// The process's peak memory, for the benchmarks' reports.
#pragma once

namespace bextu::bench {

// The peak resident set of this process in kB: VmHWM, which unlike getrusage's figure does not
// include what the parent held before the exec.
long PeakRssKb();

// Starts the peak resident set afresh from the present one, so that the next PeakRssKb is the
// peak of what runs in between; false where the system cannot.
bool ResetPeakRss();

}  // namespace bextu::bench
