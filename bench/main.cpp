// bextu_bench: pages a log through the real pager with a null platform and prints figures, or
// writes a synthetic log to page.
//
//   bextu_bench page LOG                 prints pages, bytes, seconds, peak_rss_kb, ...
//   bextu_bench codec LOG                prints decode_mb_s and encode_mb_s beside iconv's
//   bextu_bench make-log OUT ARTICLES    writes a CP932 mailbox log of ARTICLES articles
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "codec_bench.h"
#include "make_log.h"
#include "null_platform.h"
#include "paging/document.h"
#include "paging/pager.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "state/app_state.h"

namespace {

using bextu::AppState;

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int Page(const char* logPath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path tempDir = fs::temp_directory_path() / ("bextu_bench_" + std::to_string(getpid()));
  fs::create_directories(tempDir, ec);
  if (ec) {
    std::fprintf(stderr, "cannot make %s\n", tempDir.c_str());
    return 1;
  }

  bextu::NullPlatform platform;
  AppState s(platform);
  bextu::SetDefaultSettings(s);
  bextu::CloseDocument(s);
  s.tempDir = bextu::Utf8ToU16(tempDir.string()) + bextu::kFolderSeparator;

  std::u16string path = bextu::Utf8ToU16(logPath);
  int16_t position = 0;
  auto start = std::chrono::steady_clock::now();
  int16_t result = -1;
  try {
    result = bextu::ReadLogFile(s, path, position);
  } catch (const bextu::ProgramEnd&) {
    result = -1;
  }
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  int64_t pages = s.pageCount;
  bextu::CloseDocument(s);
  fs::remove_all(tempDir, ec);

  if (result != 0) {
    std::fprintf(stderr, "%s\n", bextu::U16ToUtf8(platform.lastMessage).c_str());
    return 1;
  }
  std::printf("pages: %lld\n", static_cast<long long>(pages));
  std::printf("bytes: %lld\n", static_cast<long long>(fs::file_size(logPath, ec)));
  std::printf("seconds: %.3f\n", elapsed.count());
  std::printf("peak_rss_kb: %ld\n", PeakRssKb());
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: bextu_bench page LOG\n"
               "       bextu_bench codec LOG\n"
               "       bextu_bench make-log OUT ARTICLES\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bextu::IgnoreFileSizeSignal();
  if (argc == 3 && std::string(argv[1]) == "page") return Page(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "codec")
    return bextu::bench::CodecBench(argv[2]) ? 0 : 1;
  if (argc == 4 && std::string(argv[1]) == "make-log") {
    long articles = std::strtol(argv[3], nullptr, 10);
    if (articles <= 0) return Usage();
    return bextu::bench::MakeLog(argv[2], articles) ? 0 : 1;
  }
  return Usage();
}
