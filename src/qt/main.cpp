// bexTU: the splash window brings the program up; the program ends through the models.
#include <QApplication>

#include "app/frm_title.h"
#include "platform/file_io.h"
#include "qt/article_window.h"
#include "qt/fonts.h"
#include "qt/pictures.h"
#include "qt/qt_platform.h"
#include "qt/skin.h"
#include "qt/title_window.h"
#include "qt/translations.h"
#include "state/app_state.h"

int main(int argc, char** argv) {
  using namespace bextu;
  // A write beyond a file-size limit fails and is reported instead of killing the process.
  IgnoreFileSizeSignal();
  QApplication app(argc, argv);
  // The program ends through its own End, not when its last window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(AppIcon());
  InstallFonts();
  InstallJapaneseTranslations(app);

  Skin skin;
  QtPlatform platform(skin);
  AppState s{platform};
  ArticleWindow article(s, skin);
  new TitleWindow(s, skin);  // deletes itself once the splash form is unloaded

  skin.dispatch([&s] {
    s.frmTitle = std::make_unique<FrmTitle>(s);
    EnsureLoaded(*s.frmTitle);
  });
  if (skin.ending()) return 0;
  return QApplication::exec();
}
