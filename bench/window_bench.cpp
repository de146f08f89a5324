// bextu_window_bench: pages a log in the program's real main window and paging dialog and prints
// how long the paging dialog was up, so that the window's paging can be set beside the headless
// bench's. It runs offscreen unless QT_QPA_PLATFORM says otherwise.
//
//   bextu_window_bench LOG    prints pages, bytes, seconds, peak_rss_kb
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "files/split_path.h"
#include "paging/document.h"
#include "peak_memory.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "qt/article_window.h"
#include "qt/fonts.h"
#include "qt/qt_platform.h"
#include "qt/read_log_dialog.h"
#include "qt/skin.h"
#include "qt/translations.h"
#include "state/app_state.h"

namespace {

using namespace bextu;

// The real platform, except that a message box is printed and answered at once: a failed run
// ends instead of waiting for a click.
class BenchPlatform : public QtPlatform {
 public:
  using QtPlatform::QtPlatform;
  Answer MessageBox(std::u16string_view text, Buttons, Icon, std::u16string_view) override {
    std::fprintf(stderr, "%s\n", U16ToUtf8(text).c_str());
    failed = true;
    return Answer::Ok;
  }
  bool failed = false;
};

// Times the paging dialog from its showing to its hiding, then ends the run.
class DialogClock : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && dynamic_cast<ReadLogDialog*>(watched)) {
      if (type == QEvent::Show) {
        clock.start();
      } else if (clock.isValid()) {
        seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
      }
    }
    return QObject::eventFilter(watched, event);
  }
  QElapsedTimer clock;
  double seconds = -1;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bextu_window_bench LOG\n");
    return 2;
  }
  namespace fs = std::filesystem;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  IgnoreFileSizeSignal();
  std::error_code ec;
  const fs::path log = fs::absolute(argv[1], ec);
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
  DialogClock dialogClock;
  app.installEventFilter(&dialogClock);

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
  skin.dispatch([&] {
    pages = s.pageCount;
    CloseDocument(s);
  });
  fs::remove_all(tempDir, ec);

  if (platform.failed || dialogClock.seconds < 0) return 1;
  std::printf("pages: %lld\n", static_cast<long long>(pages));
  std::printf("bytes: %lld\n", static_cast<long long>(fs::file_size(log, ec)));
  std::printf("seconds: %.6f\n", dialogClock.seconds);
  std::printf("peak_rss_kb: %ld\n", bench::PeakRssKb());
  return 0;
}
