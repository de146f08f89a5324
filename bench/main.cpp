// bextu_bench: pages a log through the real pager with a null platform and prints figures,
// saves a paged log, or writes a synthetic log to page.
//
//   bextu_bench page LOG                 prints pages, bytes, seconds, peak_rss_kb, ...
//   bextu_bench save LOG OUT             pages LOG, then times SaveLog(OUT) alone
//   bextu_bench append LOG OUT           pages LOG, clips every page, times SaveClippedPages(OUT)
//   bextu_bench codec LOG                prints decode_mb_s and encode_mb_s beside iconv's
//   bextu_bench search LOG TEXT          pages LOG, then searches all pages for TEXT
//   bextu_bench search LOG TEXT --regex  the same, with TEXT a regular expression
//   bextu_bench paste LOG                pastes LOG's text into an empty document
//   bextu_bench edit LOG PAGE [journal]  pages LOG, then times 200 edits written back from PAGE on,
//                                        with the journal of unsaved changes recording them
//   bextu_bench make-log OUT ARTICLES    writes a CP932 mailbox log of ARTICLES articles
//   bextu_bench follow LOG SECONDS       pages LOG, follows it while another process writes
//   bextu_bench grow LOG SOURCE KIB_S    appends SOURCE to LOG at KIB_S KiB a second
//
// After the timing, page, save, append and paste check that their result is the log's (the pages'
// lines, the written bytes) and print their figures only then: a wrong result is said on stderr
// and ends the run with status 1, as does every failure, with its path and its reason.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/startup.h"
#include "bench_document.h"
#include "codec_bench.h"
#include "edit/article_commands.h"
#include "edit/commit_edit.h"
#include "files/log_writer.h"
#include "follow_bench.h"
#include "make_log.h"
#include "null_platform.h"
#include "paging/document.h"
#include "paging/document_journal.h"
#include "paging/page_store.h"
#include "peak_memory.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "result_check.h"
#include "search/find_article.h"
#include "state/app_state.h"
#include "state/failure_box.h"
#include "view/log_paging.h"
#include "view/page_view.h"

namespace {

using bextu::AppState;

using bextu::bench::BenchDocument;
using bextu::bench::SayWhy;

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Page(const char* logPath) {
  BenchDocument doc;
  if (!doc.Ready()) return 1;
  auto start = std::chrono::steady_clock::now();
  if (!doc.PageLog(logPath)) return 1;
  const double seconds = SecondsSince(start);
  const long peak = bextu::bench::PeakRssKb();
  if (!bextu::bench::PagesHoldLog(doc.s, logPath, false)) return 1;
  std::error_code ec;
  std::printf("pages: %d\n", doc.s.pageCount);
  std::printf("bytes: %lld\n", static_cast<long long>(std::filesystem::file_size(logPath, ec)));
  std::printf("seconds: %.6f\n", seconds);
  std::printf("peak_rss_kb: %ld\n", peak);
  return 0;
}

// Gives every page a clip, as the Find menu's "clip all" would, without fetching the pages.
void ClipEveryPage(AppState& s) {
  for (int16_t p = 0; p <= s.lastPage; ++p) {
    s.clipFlag = bextu::ClipMark::Clipped;
    if (bextu::StoreClipFlag(s, p) != 0) return;
    ++s.clipCount;
  }
}

// Pages LOG, then saves the document as OUT, or with `append` clips every page and appends them
// to OUT. `bytes` is OUT's size afterwards, `seconds` the command's alone; the peaks are those of
// the paging, of the command alone and of the whole run.
int WriteLog(const char* logPath, const char* outPath, bool append) {
  // What an append must leave before the pages: the file as it was (a save replaces it).
  uint64_t keptBytes = 0;
  uint64_t keptDigest = 0;
  if (append) bextu::bench::DigestOfStart(outPath, keptBytes, keptDigest);
  BenchDocument doc;
  if (!doc.Ready() || !doc.PageLog(logPath)) return 1;
  if (append) ClipEveryPage(doc.s);
  const long pagingPeak = bextu::bench::PeakRssKb();
  const bool fresh = bextu::bench::ResetPeakRss();
  // Printed before the command runs, so that a script can tell when it starts.
  std::printf("pages: %d\n", doc.s.pageCount);
  std::fflush(stdout);
  auto start = std::chrono::steady_clock::now();
  bool written = false;
  try {
    const std::u16string out = bextu::Utf8ToU16(outPath);
    written = (append ? bextu::SaveClippedPages(doc.s, out) : bextu::SaveLog(doc.s, out)) == u"OK";
  } catch (const bextu::ProgramEnd&) {
  }
  const double seconds = SecondsSince(start);
  if (!written) {
    std::fprintf(stderr, "%s\n", bextu::U16ToUtf8(doc.platform.lastMessage).c_str());
    SayWhy(append ? "append to" : "save", outPath, doc.platform.lastMessage);
    return 1;
  }
  const long commandPeak = bextu::bench::PeakRssKb();
  if (!bextu::bench::FileHoldsLog(outPath, keptBytes, keptDigest, logPath, !append)) return 1;
  std::error_code ec;
  std::printf("bytes: %lld\n", static_cast<long long>(std::filesystem::file_size(outPath, ec)));
  std::printf("seconds: %.6f\n", seconds);
  std::printf("paging_peak_rss_kb: %ld\n", pagingPeak);
  if (fresh) std::printf("command_peak_rss_kb: %ld\n", commandPeak);
  std::printf("peak_rss_kb: %ld\n", std::max(pagingPeak, commandPeak));
  return 0;
}

// The seconds that the iconv program takes to decode the file, as the search's yardstick.
double IconvSeconds(const char* logPath) {
  const std::string command =
      "iconv -f CP932 -t UTF-16LE '" + std::string(logPath) + "' > /dev/null 2>&1";
  auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return SecondsSince(start);
}

int Search(const char* logPath, const char* text, bool regex) {
  BenchDocument doc;
  if (!doc.Ready() || !doc.PageLog(logPath)) return 1;
  AppState& s = doc.s;
  s.findText = bextu::Utf8ToU16(text);
  s.findRegex = regex ? -1 : 0;
  s.findMode = bextu::FindMode::Whole;
  auto start = std::chrono::steady_clock::now();
  bextu::FindArticle(s, bextu::FindScan::All);
  const double seconds = SecondsSince(start);
  std::printf("pages: %d\n", s.pageCount);
  std::printf("hits: %d\n", s.clipCount);
  std::printf("seconds: %.6f\n", seconds);
  std::printf("iconv_seconds: %.6f\n", IconvSeconds(logPath));
  std::printf("peak_rss_kb: %ld\n", bextu::bench::PeakRssKb());
  return 0;
}

int Paste(const char* logPath) {
  BenchDocument doc;
  if (!doc.Ready()) return 1;
  std::string bytes;
  if (const int error = bextu::ReadWholeFile(logPath, bytes).Code(); error != 0) {
    std::fprintf(stderr, "bextu_bench: cannot read %s: %s\n", logPath, std::strerror(error));
    return 1;
  }
  doc.s.docState = bextu::DocState::Changed;
  std::u16string text = bextu::DecodeCp932(bytes);
  std::string().swap(bytes);  // an assignment of an empty string would keep the memory
  auto start = std::chrono::steady_clock::now();
  bextu::PasteArticle(doc.s, text);
  const double seconds = SecondsSince(start);
  const long peak = bextu::bench::PeakRssKb();
  std::u16string().swap(text);
  if (!bextu::bench::PagesHoldLog(doc.s, logPath, true)) return 1;
  std::printf("pages: %d\n", doc.s.pageCount);
  std::printf("seconds: %.6f\n", seconds);
  std::printf("peak_rss_kb: %ld\n", peak);
  return 0;
}

// Types a line onto each of 200 pages from `first` on and writes each back as a move would, the
// journal recording when `journal`; the seconds are the edits' alone (the first, which makes the
// journal's file, also apart), the journal's last sync apart.
int Edit(const char* logPath, long first, bool journal) {
  constexpr int kEdits = 200;
  BenchDocument doc;
  bextu::LogRead read;
  if (!doc.Ready() || !doc.PageLog(logPath, &read)) return 1;
  AppState& s = doc.s;
  if (first < 0 || first + kEdits > s.pageCount) {
    std::fprintf(stderr, "PAGE must leave %d pages after it\n", kEdits);
    return 1;
  }
  if (journal) {
    bextu::SetJournalFolder(s, s.tempDir, true);
    bextu::BeginJournal(s, bextu::Utf8ToU16(logPath), read);
  }
  s.frmArticle.Article.Enabled = true;
  s.editEnabled = -1;
  const auto start = std::chrono::steady_clock::now();
  double firstSeconds = 0;
  for (int k = 0; k < kEdits; ++k) {
    s.currentPage = static_cast<int16_t>(first + k);
    if (bextu::ShowPage(s, s.currentPage) != 0) return 1;
    s.frmArticle.Article.UserEdit(s.articleText + u"edited\r\n", 0, 0);
    bextu::CommitEdit(s);
    if (k == 0) firstSeconds = SecondsSince(start);
  }
  const double seconds = SecondsSince(start);
  const auto synced = std::chrono::steady_clock::now();
  if (journal && bextu::PageStoreOf(s).journal().Sync() != 0) return 1;
  std::printf("pages: %d\n", s.pageCount);
  std::printf("edits: %d\n", kEdits);
  std::printf("seconds: %.6f\n", seconds);
  std::printf("first_edit_seconds: %.6f\n", firstSeconds);
  std::printf("sync_seconds: %.6f\n", SecondsSince(synced));
  std::printf("peak_rss_kb: %ld\n", bextu::bench::PeakRssKb());
  if (journal) bextu::RemoveJournal(s);
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: bextu_bench page LOG\n"
               "       bextu_bench save LOG OUT\n"
               "       bextu_bench append LOG OUT\n"
               "       bextu_bench codec LOG\n"
               "       bextu_bench search LOG TEXT [--regex]\n"
               "       bextu_bench paste LOG\n"
               "       bextu_bench edit LOG PAGE [journal]\n"
               "       bextu_bench make-log OUT ARTICLES\n"
               "       bextu_bench follow LOG SECONDS\n"
               "       bextu_bench grow LOG SOURCE KIB_S\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bextu::IgnoreFileSizeSignal();
  if (argc == 3 && std::string(argv[1]) == "page") return Page(argv[2]);
  if (argc == 4 && std::string(argv[1]) == "save") return WriteLog(argv[2], argv[3], false);
  if (argc == 4 && std::string(argv[1]) == "append") return WriteLog(argv[2], argv[3], true);
  if (argc == 3 && std::string(argv[1]) == "codec")
    return bextu::bench::CodecBench(argv[2]) ? 0 : 1;
  if (argc == 4 && std::string(argv[1]) == "search") return Search(argv[2], argv[3], false);
  if (argc == 5 && std::string(argv[1]) == "search" && std::string(argv[4]) == "--regex")
    return Search(argv[2], argv[3], true);
  if (argc == 3 && std::string(argv[1]) == "paste") return Paste(argv[2]);
  if (argc == 4 && std::string(argv[1]) == "follow") {
    BenchDocument doc, whole;
    return doc.Ready() ? bextu::bench::Follow(doc, whole, argv[2], argv[3]) : 1;
  }
  if (argc == 5 && std::string(argv[1]) == "grow")
    return bextu::bench::Grow(argv[2], argv[3], argv[4]);
  if ((argc == 4 || (argc == 5 && std::string(argv[4]) == "journal")) &&
      std::string(argv[1]) == "edit") {
    return Edit(argv[2], std::strtol(argv[3], nullptr, 10), argc == 5);
  }
  if (argc == 4 && std::string(argv[1]) == "make-log") {
    long articles = std::strtol(argv[3], nullptr, 10);
    if (articles <= 0) return Usage();
    if (const int error = bextu::bench::MakeLog(argv[2], articles); error != 0) {
      std::fprintf(stderr, "bextu_bench: cannot write %s: %s\n", argv[2], std::strerror(error));
      return 1;
    }
    return 0;
  }
  return Usage();
}
