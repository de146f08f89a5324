// The skin's tests run in one QApplication, offscreen unless a display is asked for, with folders
// of their own for everything that Qt, the program and its children keep.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>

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

// A home, the base folders and a temp folder of the run's own, named in the environment, so that
// nothing (the file dialog's history, Qt's runtime folder, a fixture's folder that Qt cannot
// empty) is left in the real home or the shared temp folder; removed whole at the end, names that
// are not UTF-8 included.
class OwnFolders {
 public:
  OwnFolders() {
    std::string root = (std::filesystem::temp_directory_path() / "bextu_qt_tests-XXXXXX").string();
    if (mkdtemp(root.data()) == nullptr) {
      std::perror("bextu_qt_tests: a folder of the tests' own");
      std::exit(1);
    }
    root_ = root;
    const struct {
      const char* variable;
      const char* folder;
    } folders[] = {
        {"HOME", "home"},          {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"},
        {"XDG_DATA_HOME", "data"}, {"XDG_STATE_HOME", "state"},   {"XDG_RUNTIME_DIR", "runtime"},
        {"TMPDIR", "tmp"}};
    for (const auto& f : folders) {
      const std::filesystem::path path = root_ / f.folder;
      mkdir(path.c_str(), 0700);
      setenv(f.variable, path.c_str(), 1);
    }
  }
  ~OwnFolders() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  OwnFolders(const OwnFolders&) = delete;
  OwnFolders& operator=(const OwnFolders&) = delete;

 private:
  std::filesystem::path root_;
};

}  // namespace

int main(int argc, char** argv) {
  const OwnFolders folders;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int status = 0;
  {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    bextu::InstallFonts();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ClearApplicationExit);
    status = RUN_ALL_TESTS();
  }
  return status;
}
