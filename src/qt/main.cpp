// bexTU: the splash window brings the program up; the program ends through the models.
#include <QApplication>
#include <QSessionManager>
#include <cstdio>
#include <string>

#include "app/frm_title.h"
#include "paging/page_store.h"
#include "platform/file_io.h"
#include "qt/article_window.h"
#include "qt/console.h"
#include "qt/end_signals.h"
#include "qt/fonts.h"
#include "qt/pictures.h"
#include "qt/qt_notices.h"
#include "qt/qt_platform.h"
#include "qt/skin.h"
#include "qt/title_window.h"
#include "qt/translations.h"
#include "state/app_state.h"

namespace {

// The whole argument text, the arguments joined by blanks, as the program takes it.
std::string ArgumentText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace bextu;
  if (const std::optional<std::string> reply = CommandLineReply(ArgumentText(argc, argv))) {
    std::fputs(reply->c_str(), stdout);
    return 0;
  }
  // Qt aborts, with a core file, when it has no display to open.
  if (const std::optional<std::string> reply = NoDisplayReply()) {
    std::fputs(reply->c_str(), stderr);
    return 1;
  }
  // A write beyond a file-size limit fails and is reported instead of killing the process.
  IgnoreFileSizeSignal();
  QuietenUncausedQtNotices();
  QApplication app(argc, argv);
  // The program ends through its own End, not when its last window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  // The desktop entry's name: the desktop matches the window to its entry and icon.
  QApplication::setApplicationName("bexTU");
  QGuiApplication::setDesktopFileName("bexTU");
  QApplication::setWindowIcon(AppIcon());
  InstallFonts();
  InstallJapaneseTranslations(app);

  Skin skin;
  QtPlatform platform(skin);
  platform.setArgumentText(ArgumentText(argc, argv));  // what Qt left of it
  AppState s{platform};
  ArticleWindow article(s, skin);
  new TitleWindow(s, skin);  // deletes itself once the splash form is unloaded

  // A terminal closed, a shutdown or Ctrl+C: the program ends without its question, from
  // whatever it was doing (a dialog, a message box, a paging): every handler unwinds, and then
  // the page file is removed.
  int endedBy = 0;
  EndSignals endSignals([&](int signal) {
    if (endedBy == 0) endedBy = signal;
    skin.endProgram();
  });
  // A desktop session's logout asks the exit question, as closing the window does; the user
  // who answers it and keeps the window open (a failed save) keeps the session too.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [&](QSessionManager& manager) {
    if (!manager.allowsInteraction()) return;
    article.close();
    manager.release();
    if (!skin.ending()) manager.cancel();
  });

  skin.dispatch([&s] {
    s.frmTitle = std::make_unique<FrmTitle>(s);
    EnsureLoaded(*s.frmTitle);
  });
  const int status = skin.ending() ? 0 : QApplication::exec();
  if (endedBy != 0) ClosePageFile(s);
  // A run that failed says so whatever ended it; one ended by a signal ends by that signal.
  if (platform.failed()) return 1;
  if (endedBy != 0) DieBySignal(endedBy);
  return status;
}
