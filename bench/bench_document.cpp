/*
 * Sets up a document that benchmarks can page logs into without a window, and reports failures on
 * stderr. The constructor only remembers a folder error, so a caller asks Ready() before
 * PageLog(). PageLog() turns the read's result or a ProgramEnd into a bool and, on failure, hands
 * the platform's last message to SayWhy(), which looks for an error number at its end.
 */
#include "bench_document.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/startup.h"
#include "paging/document.h"
#include "platform/text.h"
#include "state/failure_box.h"
#include "view/log_paging.h"

namespace bextu::bench {
namespace {

// Makes the folder at `path` for this user alone, or checks that it is one: a folder, not a
// link, of this user and closed to others. The error otherwise.
std::error_code UseOwnFolder(const std::filesystem::path& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return {errno, std::generic_category()};
  struct stat st {};
  // A path that already existed gets this far too, so it is checked here; lstat describes a link
  // itself, where stat would describe its target.
  if (lstat(path.c_str(), &st) != 0) return {errno, std::generic_category()};
  // A folder of mode 0750 leaves 050 under the mask and is refused.
  if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
    return std::make_error_code(std::errc::permission_denied);
  }
  return {};
}

}  // namespace

void SayWhy(const char* what, const char* path, const std::u16string& message) {
  // Ends as the index where the trailing digits start: for "failed 28" it is 7, and number becomes
  // 28.
  size_t digits = message.size();
  while (digits > 0 && message[digits - 1] >= u'0' && message[digits - 1] <= u'9') --digits;
  int number = 0;
  // The bound stops number at six digits, well before an int could overflow.
  for (size_t i = digits; i < message.size() && number < 100000; ++i) {
    number = 10 * number + (message[i] - u'0');
  }
  if (digits == message.size()) {
    // Without a number the folder is the likely cause: said when it cannot be reached.
    const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
      std::fprintf(stderr, "bextu_bench: cannot %s %s: %s: %s\n", what, path, folder.c_str(),
                   std::strerror(errno));
    } else {
      std::fprintf(stderr, "bextu_bench: cannot %s %s\n", what, path);
    }
  } else if (number == kStepFailed) {
    std::fprintf(stderr, "bextu_bench: cannot %s %s: a step of the program failed (%d)\n", what,
                 path, number);
  } else {
    std::fprintf(stderr, "bextu_bench: cannot %s %s: %s\n", what, path, std::strerror(number));
  }
}

BenchDocument::BenchDocument() : s(platform) {
  namespace fs = std::filesystem;
  // On failure temp_directory_path returns an empty path, which leaves a relative name here; the
  // check of error_ below keeps that folder from being made in the working directory.
  tempDir_ = fs::temp_directory_path(error_) / ("bextu_bench-" + std::to_string(getuid()));
  if (!error_) error_ = UseOwnFolder(tempDir_);
  SetDefaultSettings(s);
  CloseDocument(s);
  s.tempDir = Utf8ToU16(tempDir_.string()) + kFolderSeparator;
}

BenchDocument::~BenchDocument() {
  CloseDocument(s);
}

bool BenchDocument::Ready() const {
  if (error_)
    std::fprintf(stderr, "bextu_bench: cannot use %s: %s\n", tempDir_.c_str(),
                 error_.message().c_str());
  return !error_;
}

bool BenchDocument::PageLog(const char* logPath, LogRead* read) {
  int16_t position = 0;
  int16_t result = -1;
  try {
    result = ReadLogFile(s, Utf8ToU16(logPath), position, read);
  } catch (const ProgramEnd&) {
    result = -1;
  }
  if (result != 0) {
    std::fprintf(stderr, "%s\n", U16ToUtf8(platform.lastMessage).c_str());
    SayWhy("page", logPath, platform.lastMessage);
  }
  return result == 0;
}

}  // namespace bextu::bench
