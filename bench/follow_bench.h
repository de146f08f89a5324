// The benchmark of following a growing log: the checks while another process writes it, and a
// writer that appends a source log at a steady rate, cutting lines and characters anywhere.
#pragma once

namespace bextu::bench {

class BenchDocument;

// Pages LOG into `doc`, follows it for `seconds` with a check every second (the poll's pace), then
// takes the rest and pages the final file at once into `whole` to compare; prints pages, checks,
// check_ms_max, check_ms_mean and same_as_whole_read. 0, or 1 when paging or following failed.
int Follow(BenchDocument& doc, BenchDocument& whole, const char* log, const char* seconds);

// Appends the bytes of SOURCE to LOG at `kibPerSecond` KiB a second, a piece every 10 ms; 0, or 1
// when a file failed.
int Grow(const char* log, const char* source, const char* kibPerSecond);

}  // namespace bextu::bench
