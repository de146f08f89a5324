// The real program, started on the sample mailbox in a copy of its folder: it comes up and pages
// the log named on its command line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "qt_test_support.h"

namespace {

TEST(EndToEnd, StartsAndPagesTheLogOnItsCommandLine) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString exe = folder.filePath("bextu");
  const QString log = folder.filePath("unix-mail.log");
  ASSERT_TRUE(QFile::copy(BEXTU_EXE, exe));
  ASSERT_TRUE(QFile::copy(QDir(BEXTU_SAMPLES).filePath("unix-mail.log"), log));

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(env);
  program.setWorkingDirectory(folder.path());
  program.start(exe, {log});
  ASSERT_TRUE(program.waitForStarted(10000));

  const QString pageFile = folder.filePath("bexTU.$00");
  const bool paged = bextu::test::WaitFor([&] { return QFileInfo::exists(pageFile); }, 15000);
  const bool running = program.state() == QProcess::Running;
  program.kill();
  program.waitForFinished(5000);
  EXPECT_TRUE(paged) << program.readAllStandardError().toStdString();
  EXPECT_TRUE(running);
  EXPECT_TRUE(QFileInfo::exists(folder.filePath("bexTU.ini")));
}

}  // namespace
