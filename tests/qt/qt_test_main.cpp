// The skin's tests run in one QApplication, offscreen unless a display is asked for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "qt/fonts.h"

namespace {

// A test that ends the program leaves the application quitting, and every later event loop
// would return at once; a short run of the application's own loop clears that.
class ClearApplicationExit : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  bextu::InstallFonts();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ClearApplicationExit);
  return RUN_ALL_TESTS();
}
