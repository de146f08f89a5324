// bextu_window_bench: pages a log in the program's real main window and paging dialog and prints
// how long the paging dialog's modal showing took, so that the window's paging can be set beside
// the headless bench's; then moves through every page by F4, types into the longest line in edit
// mode, and times the start of the program to its first page painted beside a bare Qt window's
// start to its first paint. It runs offscreen unless QT_QPA_PLATFORM says otherwise.
//
//   bextu_window_bench LOG    prints pages, bytes, seconds, page_move_ms_max, first_paint_ms,
//                             bare_qt_first_paint_ms, peak_rss_kb, type_ms_max,
//                             type_ms_median, type_peak_rss_kb
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "files/split_path.h"
#include "navigation/navigation.h"
#include "paging/document.h"
#include "peak_memory.h"
#include "platform/byte_digest.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "private_folder.h"
#include "qt/article_window.h"
#include "qt/fonts.h"
#include "qt/qt_platform.h"
#include "qt/skin.h"
#include "qt/translations.h"
#include "state/app_state.h"
#include "state/frm_read_log.h"
#include "state/menu_entries.h"

namespace {

using namespace bextu;

// The real platform, except that a message box is printed and answered at once: a failed run
// ends instead of waiting for a click. It times the paging dialog's modal showing, from its
// opening to its closing, and then ends the event loop unless told otherwise.
class BenchPlatform : public QtPlatform {
 public:
  using QtPlatform::QtPlatform;
  Answer MessageBox(std::u16string_view text, Buttons, Icon, std::u16string_view) override {
    std::fprintf(stderr, "%s\n", U16ToUtf8(text).c_str());
    failed = true;
    return Answer::Ok;
  }
  void ShowModal(Form& form) override {
    if (!dynamic_cast<FrmReadLog*>(&form)) {
      QtPlatform::ShowModal(form);
      return;
    }
    QElapsedTimer clock;
    clock.start();
    QtPlatform::ShowModal(form);
    pagingSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    if (pagingEndsRun) QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  }
  bool failed = false;
  double pagingSeconds = -1;  // the paging dialog's showing, once it closed
  bool pagingEndsRun = true;  // the dialog's closing ends the event loop
};

// The system-wide monotonic clock in milliseconds, which a parent and its child read alike.
double MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Prints the monotonic clock at the first paint of `widget` after `armed` says so, then ends the
// event loop: a child run's report of its first paint.
class FirstPaint : public QObject {
 public:
  FirstPaint(QWidget* widget, std::function<bool()> armed)
      : widget_(widget), armed_(std::move(armed)) {
    widget_->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Paint && !done_ && armed_()) {
      done_ = true;
      // Queued behind the paint, so that the time covers it.
      QTimer::singleShot(0, qApp, [] {
        std::printf("painted_at_ms: %.3f\n", MonotonicMs());
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* widget_;
  std::function<bool()> armed_;
  bool done_ = false;
};

// A bare Qt window shown on the same display until its first paint: the floor of a start.
int BareQtFirstPaint(char** argv) {
  int appArgc = 1;
  QApplication app(appArgc, argv);
  QWidget window;
  window.resize(640, 480);
  FirstPaint paint(&window, [] { return true; });
  window.show();
  return QApplication::exec();
}

// Runs this program with `args` and returns the milliseconds from just before its start to the
// paint it reports, or a negative number when it reports none.
double ChildFirstPaintMs(const char* self, std::vector<std::string> args) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv{const_cast<char*>(self)};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const double start = MonotonicMs();
  pid_t child = 0;
  const int failed = posix_spawn(&child, self, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::string out;
  char buffer[256];
  ssize_t got = 0;
  while (failed == 0 && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
    out.append(buffer, static_cast<size_t>(got));
  }
  close(pipeFds[0]);
  int status = 0;
  if (failed == 0) waitpid(child, &status, 0);
  const size_t at = out.find("painted_at_ms: ");
  if (failed != 0 || at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  return std::stod(out.substr(at + 15)) - start;
}

// The median of runs of a child's first paint, taken by turns with the bare window's so that
// both see the same load; negative when a run failed.
std::pair<double, double> FirstPaintMedians(const char* self, const std::string& log) {
  constexpr int kRuns = 7;
  std::vector<double> program, bare;
  for (int i = 0; i < kRuns; ++i) {
    program.push_back(ChildFirstPaintMs(self, {"--first-paint", log}));
    bare.push_back(ChildFirstPaintMs(self, {"--bare-qt"}));
  }
  const auto median = [](std::vector<double>& v) {
    if (*std::min_element(v.begin(), v.end()) < 0) return -1.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  return {median(program), median(bare)};
}

// Moves from the first page to the last by F4, each page painted before the next key, and
// returns the longest time a page took to be shown and then left, in milliseconds.
double PageMoveMsMax(AppState& s, ArticleWindow& window) {
  std::vector<double> moves;
  while (s.currentPage < s.lastPage) {
    const int16_t before = s.currentPage;
    QElapsedTimer clock;
    clock.start();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    QCoreApplication::processEvents();
    window.repaint();
    moves.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    if (s.currentPage == before) return -1;  // F4 did not move: no figure
  }
  // A page's time is the move that showed it and the one that left it; the first was shown by
  // the paging and the last is left by none.
  double longest = moves.empty() ? 0 : std::max(moves.front(), moves.back());
  for (size_t i = 1; i < moves.size(); ++i) longest = std::max(longest, moves[i - 1] + moves[i]);
  return longest;
}

// How long the keys typed into a long line took, and the peak while typing.
struct Typing {
  double msMax = 0;
  double msMedian = 0;
  long peakKb = 0;       // -1 where the system cannot start a peak afresh
  bool checked = false;  // the text holds the keys, where they were typed, and all else as before
};

// The digest of `text` without its `length` units at `at`.
uint64_t DigestWithout(std::u16string_view text, size_t at, size_t length) {
  const auto bytes = [](std::u16string_view part) {
    return std::string_view(reinterpret_cast<const char*>(part.data()), part.size() * 2);
  };
  ByteDigest digest;
  digest.Add(bytes(text.substr(0, at)));
  digest.Add(bytes(text.substr(at + length)));
  return digest.Value();
}

// The start and length (before its line end) of the longest line of `text`.
std::pair<size_t, size_t> LongestLine(std::u16string_view text) {
  std::pair<size_t, size_t> longest{0, 0};
  for (size_t at = 0; at <= text.size();) {
    const size_t lf = std::min(text.find(u'\n', at), text.size());
    const size_t end = lf > at && lf < text.size() && text[lf - 1] == u'\r' ? lf - 1 : lf;
    if (end - at > longest.second) longest = {at, end - at};
    at = lf + 1;
  }
  return longest;
}

// In edit mode, on the page of the log's longest line, types 20 letters one by one at the middle
// of that line's window (its column 2048 as the page is shown; a shorter line's end), each
// painted before the next: the longest and the median time a key took to be taken and painted,
// and the peak memory while typing.
Typing TypeIntoLongestLine(Skin& skin, AppState& s, ArticleWindow& window) {
  constexpr int kKeys = 20;
  constexpr size_t kColumn = 2048;
  TextBox& box = s.frmArticle.Article;
  int16_t longestPage = s.currentPage;
  size_t longest = 0;
  skin.dispatch([&] { s.frmArticle.mnuOptChgMode_Click(EditModeEntry::On); });
  while (true) {
    const size_t length = LongestLine(box.Text()).second;
    if (length > longest) {
      longest = length;
      longestPage = s.currentPage;
    }
    if (s.currentPage == 0) break;
    skin.dispatch([&] { MovePage(s, Move::Previous); });
  }
  while (s.currentPage < longestPage) skin.dispatch([&] { MovePage(s, Move::Next); });
  const size_t at = LongestLine(box.Text()).first + std::min(kColumn, longest);
  const size_t sizeBefore = box.Text().size();
  const uint64_t digestBefore = DigestWithout(box.Text(), 0, 0);
  skin.dispatch([&] {
    box.SelStart = static_cast<int32_t>(at);
    box.SelLength = 0;
  });
  QCoreApplication::processEvents();
  window.repaint();
  Typing typing;
  const bool fresh = bench::ResetPeakRss();
  QWidget* target = window.article().widget();
  std::vector<double> keys;
  for (int k = 0; k < kKeys; ++k) {
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    QCoreApplication::processEvents();
    window.repaint();
    keys.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }
  std::sort(keys.begin(), keys.end());
  typing.msMax = keys.back();
  typing.msMedian = keys[keys.size() / 2];
  typing.peakKb = fresh ? bench::PeakRssKb() : -1;
  const std::u16string& text = box.Text();
  typing.checked = text.size() == sizeBefore + kKeys &&
                   text.substr(at, kKeys) == std::u16string(kKeys, u'a') &&
                   DigestWithout(text, at, kKeys) == digestBefore;
  return typing;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 2 && std::string(argv[1]) == "--bare-qt") return BareQtFirstPaint(argv);
  const bool firstPaintOnly = argc == 3 && std::string(argv[1]) == "--first-paint";
  if (argc != 2 && !firstPaintOnly) {
    std::fprintf(stderr, "usage: bextu_window_bench LOG\n");
    return 2;
  }
  IgnoreFileSizeSignal();
  std::error_code ec;
  const fs::path log = fs::absolute(argv[argc - 1], ec);
  const bench::PrivateFolder pageFolder("bextu_window_bench_");
  if (!pageFolder.Made()) {
    std::fprintf(stderr, "cannot make a page folder in the temporary folder\n");
    return 1;
  }
  const fs::path& tempDir = pageFolder.path();

  int appArgc = 1;
  QApplication app(appArgc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  InstallFonts();
  InstallJapaneseTranslations(app);
  Skin skin;
  BenchPlatform platform(skin);
  AppState s{platform};
  ArticleWindow article(s, skin);
  // A first-paint run ends at the article's first paint after the paging instead.
  std::optional<FirstPaint> firstPaint;
  if (firstPaintOnly) {
    platform.pagingEndsRun = false;
    firstPaint.emplace(article.article().widget()->viewport(),
                       [&] { return platform.pagingSeconds >= 0; });
  }

  int64_t pages = 0;
  skin.dispatch([&] {
    SetDefaultSettings(s);
    CloseDocument(s);
    s.tempDir = Utf8ToU16(tempDir.string()) + kFolderSeparator;
    SplitPath(s, Utf8ToU16(log.string()));
    s.docDir = s.pendingDir = s.splitDir;
    s.docName = s.pendingName = s.splitName;
    FrmArticle& w = s.frmArticle;
    w.Width = std::min<int32_t>(s.settings.windowWidth, platform.ScreenWidth());
    w.Height = std::min<int32_t>(s.settings.windowHeight, platform.ScreenHeight());
    // Shown, the window gets the focus and opens the paging dialog, as at a start on a log.
    w.Visible = true;
  });
  QApplication::exec();
  const double pageMoveMs = firstPaintOnly || platform.failed ? 0 : PageMoveMsMax(s, article);
  // The peak of paging and page moves, taken before the typing.
  const long peakKb = bench::PeakRssKb();
  const Typing typing = firstPaintOnly || platform.failed || pageMoveMs < 0
                            ? Typing{}
                            : TypeIntoLongestLine(skin, s, article);
  skin.dispatch([&] {
    pages = s.pageCount;
    CloseDocument(s);
  });

  if (platform.failed || platform.pagingSeconds < 0 || pageMoveMs < 0) return 1;
  if (firstPaintOnly) {
    // The paging's seconds of this start, for bench/first-paint-pairs.py.
    std::printf("seconds: %.6f\n", platform.pagingSeconds);
    return 0;
  }
  if (!typing.checked) {
    std::fprintf(stderr, "bextu_window_bench: the typed keys are not where they were typed\n");
    return 1;
  }
  const auto [firstPaintMs, bareMs] = FirstPaintMedians(argv[0], log.string());
  if (firstPaintMs < 0 || bareMs < 0) return 1;
  std::printf("pages: %lld\n", static_cast<long long>(pages));
  std::printf("bytes: %lld\n", static_cast<long long>(fs::file_size(log, ec)));
  std::printf("seconds: %.6f\n", platform.pagingSeconds);
  std::printf("page_move_ms_max: %.3f\n", pageMoveMs);
  std::printf("first_paint_ms: %.3f\n", firstPaintMs);
  std::printf("bare_qt_first_paint_ms: %.3f\n", bareMs);
  std::printf("peak_rss_kb: %ld\n", peakKb);
  std::printf("type_ms_max: %.3f\n", typing.msMax);
  std::printf("type_ms_median: %.3f\n", typing.msMedian);
  std::printf("type_peak_rss_kb: %ld\n", typing.peakKb);
  return 0;
}
