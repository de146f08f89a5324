/*
 * Measures how a growing log is followed. Follow() pages the log, opens the follower with what
 * that read found, checks about once a second until the time is up, then pages the file afresh and
 * compares the two documents. Grow() is the writer to run in another process, appending a source
 * file to the same log in small timed pieces.
 */
#include "follow_bench.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "bench_document.h"
#include "paging/log_follow.h"
#include "paging/page_store.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "view/log_paging.h"

namespace bextu::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Every page's header length and stored bytes, one after another.
std::string PagesDump(AppState& s) {
  std::string dump;
  for (int16_t p = 0; p <= s.lastPage; ++p) {
    // Fetched first, so that headerLength is this page's; with it in the dump, equal bytes split
    // differently between header and body still count as a difference.
    FetchKnownPage(s, p);
    dump += std::to_string(s.headerLength) + ":";
    static_cast<void>(ReadPageBytes(s, p, [&dump](std::string_view piece) {
      dump.append(piece);
      return 0;
    }));
    dump += '\n';
  }
  return dump;
}

}  // namespace

int Follow(BenchDocument& doc, BenchDocument& whole, const char* log, const char* seconds) {
  AppState& s = doc.s;
  LogRead read;
  if (!doc.PageLog(log, &read)) return 1;
  LogFollower follower;
  const auto opening = Clock::now();
  if (const int error = follower.Open(log, read.identity, PageStoreOf(s).Encoding(),
                                      PageStoreOf(s).ByteOrderMark(), read.ascii);
      error != 0) {
    std::fprintf(stderr, "cannot follow %s: error %d\n", log, error);
    return 1;
  }
  const double openMs = std::chrono::duration<double, std::milli>(Clock::now() - opening).count();
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(std::atof(seconds)));
  long checks = 0;
  double longest = 0;
  double total = 0;
  bool last = false;
  while (!last) {
    // Counted from now, so a slow check delays the next one instead of bunching them. With 2.5
    // seconds the checks come at about 1, 2 and 2.5; with 0 there is still one, so the mean never
    // divides by zero.
    const auto next = Clock::now() + std::chrono::seconds(1);
    last = next >= end;
    std::this_thread::sleep_until(last ? end : next);
    const auto start = Clock::now();
    const FollowStop stop = follower.Check(s, last);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ++checks;
    longest = std::max(longest, ms);
    total += ms;
    if (stop != FollowStop::None) {
      std::fprintf(stderr, "following stopped (%d)\n", static_cast<int>(stop));
      return 1;
    }
  }
  std::printf("pages: %d\n", s.pageCount);
  std::printf("open_ms: %.3f\n", openMs);
  std::printf("checks: %ld\n", checks);
  std::printf("check_ms_max: %.3f\n", longest);
  std::printf("check_ms_mean: %.3f\n", total / static_cast<double>(checks));
  // Bytes written between the last check and this read would show as a difference, so the writer
  // must be done by then.
  if (!whole.PageLog(log)) return 1;
  std::printf("same_as_whole_read: %s\n", PagesDump(s) == PagesDump(whole.s) ? "yes" : "no");
  return 0;
}

int Grow(const char* log, const char* source, const char* kibPerSecond) {
  std::string bytes;
  if (ReadWholeFile(source, bytes).Failed()) {
    std::fprintf(stderr, "cannot read %s\n", source);
    return 1;
  }
  const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::perror(log);
    return 1;
  }
  // A hundred pieces a second: 512 KiB a second gives 5242 bytes each. The minimum of 1 keeps the
  // loop advancing when the rate is 0 or not a number.
  const auto piece = static_cast<size_t>(std::max(1.0, std::atof(kibPerSecond) * 1024 / 100));
  auto next = Clock::now();
  for (size_t at = 0; at < bytes.size(); at += piece) {
    if (WriteAll(fd, std::string_view(bytes).substr(at, piece)).Failed()) {
      std::perror(log);
      close(fd);
      return 1;
    }
    // Stepping from the previous deadline, not from now, lets a late write be caught up and so
    // holds the average rate.
    next += std::chrono::milliseconds(10);
    std::this_thread::sleep_until(next);
  }
  close(fd);
  std::printf("bytes: %zu\n", bytes.size());
  return 0;
}

}  // namespace bextu::bench
