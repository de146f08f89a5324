// The document the benchmarks page logs into, and how they say what failed.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "null_platform.h"
#include "paging/log_read.h"
#include "state/app_state.h"

namespace bextu::bench {

// Says on a line of its own what failed on `path` and why, beside the program's `message`: the
// error number that the message ends with, as the system words it.
void SayWhy(const char* what, const char* path, const std::u16string& message);

// A document with a platform that shows nothing, its page file in the user's own folder of the
// bench under the temporary folder. The folder is kept, as the program's page-file folder is:
// making and removing it in every run would be counted in the paging's time.
class BenchDocument {
 public:
  BenchDocument();
  ~BenchDocument();
  BenchDocument(const BenchDocument&) = delete;
  BenchDocument& operator=(const BenchDocument&) = delete;

  // False (and said so) when the page-file folder could not be made or is not the user's own.
  bool Ready() const;
  // Pages the log at `logPath` into the empty document, giving `read`, when there is one, what
  // the read found; false (and said why) when it failed.
  bool PageLog(const char* logPath, LogRead* read = nullptr);

  NullPlatform platform;
  AppState s;

 private:
  std::filesystem::path tempDir_;
  std::error_code error_;
};

}  // namespace bextu::bench
