// bextu_window_bench: pages a log in the program's real main window and paging dialog and prints
// how long the paging dialog's modal showing took, so that the window's paging can be set beside
// the headless bench's; then moves through every page by F4, and times the start of the program
// to its first page painted beside a bare Qt window's start to its first paint. It runs
// offscreen unless QT_QPA_PLATFORM says otherwise.
//
//   bextu_window_bench LOG    prints pages, bytes, seconds, page_move_ms_max, first_paint_ms,
//                             bare_qt_first_paint_ms, peak_rss_kb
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
#include "paging/document.h"
#include "peak_memory.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "qt/article_window.h"
#include "qt/fonts.h"
#include "qt/qt_platform.h"
#include "qt/skin.h"
#include "qt/translations.h"
#include "state/app_state.h"
#include "state/frm_read_log.h"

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
  const fs::path tempDir =
      fs::temp_directory_path() / ("bextu_window_bench_" + std::to_string(getpid()));
  fs::create_directories(tempDir, ec);
  if (ec) {
    std::fprintf(stderr, "cannot make %s\n", tempDir.c_str());
    return 1;
  }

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
  skin.dispatch([&] {
    pages = s.pageCount;
    CloseDocument(s);
  });
  fs::remove_all(tempDir, ec);

  if (platform.failed || platform.pagingSeconds < 0 || pageMoveMs < 0) return 1;
  if (firstPaintOnly) {
    // The paging's seconds of this start, for bench/first-paint-pairs.py.
    std::printf("seconds: %.6f\n", platform.pagingSeconds);
    return 0;
  }
  const long peakKb = bench::PeakRssKb();
  const auto [firstPaintMs, bareMs] = FirstPaintMedians(argv[0], log.string());
  if (firstPaintMs < 0 || bareMs < 0) return 1;
  std::printf("pages: %lld\n", static_cast<long long>(pages));
  std::printf("bytes: %lld\n", static_cast<long long>(fs::file_size(log, ec)));
  std::printf("seconds: %.6f\n", platform.pagingSeconds);
  std::printf("page_move_ms_max: %.3f\n", pageMoveMs);
  std::printf("first_paint_ms: %.3f\n", firstPaintMs);
  std::printf("bare_qt_first_paint_ms: %.3f\n", bareMs);
  std::printf("peak_rss_kb: %ld\n", peakKb);
  return 0;
}
