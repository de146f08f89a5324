// The real program, started in a copy of its folder: it comes up and pages the log named on its
// command line, answers --help and --version, ends on the signals of a closed terminal, a
// shutdown and Ctrl+C without leaving its page file, exits with 1 after a fatal failure and
// without a display, and prints nothing on the console that the user did not cause.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "qt_test_support.h"

namespace {

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QFile::copy(BEXTU_EXE, exe));
    ASSERT_TRUE(QFile::copy(QDir(BEXTU_SAMPLES).filePath("unix-mail.log"), log));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder.path());
  }
  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(5000);
    }
  }

  // Starts the program on `arguments` and waits until it runs.
  void Start(const QStringList& arguments) {
    program.start(exe, arguments);
    ASSERT_TRUE(program.waitForStarted(10000));
  }
  // Gathers what the program writes to its console into `told` until it holds `text`; false when
  // it does not within 15 s.
  bool WaitForConsole(const char* text, QByteArray& told) {
    return bextu::test::WaitFor(
        [&] {
          told += program.readAllStandardError();
          return told.contains(text);
        },
        15000);
  }
  // Starts the program on the log and waits until its pages are in the page file.
  void StartPaged() {
    Start({log});
    ASSERT_TRUE(bextu::test::WaitFor([&] { return QFileInfo::exists(pageFile); }, 15000))
        << program.readAllStandardError().toStdString();
  }

  QTemporaryDir folder;
  const QString exe = folder.filePath("bextu");
  const QString log = folder.filePath("unix-mail.log");
  const QString pageFile = folder.filePath("bexTU.$00");
  QProcess program;
};

TEST_F(EndToEnd, StartsAndPagesTheLogOnItsCommandLine) {
  StartPaged();
  EXPECT_EQ(program.state(), QProcess::Running);
  EXPECT_TRUE(QFileInfo::exists(folder.filePath("bexTU.ini")));
}

TEST_F(EndToEnd, EndsOnTerminalShutdownAndInterruptSignalsWithoutItsPageFile) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    StartPaged();
    ASSERT_EQ(kill(static_cast<pid_t>(program.processId()), signal), 0);
    ASSERT_TRUE(program.waitForFinished(15000)) << signal;
    // It ends by the signal, as its parent expects, once it has removed its page file.
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << signal;
    EXPECT_EQ(program.exitCode(), signal);
    EXPECT_FALSE(QFileInfo::exists(pageFile)) << signal;
    EXPECT_EQ(QDir(folder.path()).entryList({"bexTU.$*"}, QDir::Files), QStringList()) << signal;
  }
}

TEST_F(EndToEnd, HelpAndVersionPrintAndExitWithoutAWindow) {
  Start({"--version"});
  ASSERT_TRUE(program.waitForFinished(15000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(program.readAllStandardOutput(), "bexTU Version 2.03\n");
  Start({"--help"});
  ASSERT_TRUE(program.waitForFinished(15000));
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_TRUE(program.readAllStandardOutput().startsWith("usage: bextu [LOG | --follow LOG]\n"));
  // Neither started the program: it made no settings file.
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("bexTU.ini")));
}

// Without a display Qt would abort with a core file; the program says why in one line and fails
// before it starts.
TEST_F(EndToEnd, WithoutADisplayItSaysSoInOneLineAndFails) {
  QProcessEnvironment env = program.processEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  program.setProcessEnvironment(env);
  Start({log});
  ASSERT_TRUE(program.waitForFinished(15000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 1);
  const QByteArray told = program.readAllStandardError();
  EXPECT_TRUE(told.startsWith("bextu: no display")) << told.toStdString();
  EXPECT_EQ(told.count('\n'), 1) << told.toStdString();
  EXPECT_TRUE(told.endsWith('\n'));
  EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("bexTU.ini")));
}

// Without a runtime folder Qt says it takes one of its own; bexTU keeps nothing there, and the
// user did not ask for it, so that is not printed.
TEST_F(EndToEnd, AStartWithoutARuntimeFolderPrintsNothingOfIt) {
  QProcessEnvironment env = program.processEnvironment();
  env.remove("XDG_RUNTIME_DIR");
  program.setProcessEnvironment(env);
  StartPaged();
  ASSERT_EQ(kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
  ASSERT_TRUE(program.waitForFinished(15000));
  const QByteArray told = program.readAllStandardError();
  EXPECT_FALSE(told.contains("XDG_RUNTIME_DIR")) << told.toStdString();
  EXPECT_FALSE(told.contains("QStandardPaths")) << told.toStdString();
}

TEST_F(EndToEnd, ABadSettingsLineEndsTheRunWithStatusOne) {
  bextu::test::WriteFile(folder.filePath("bexTU.ini").toStdString(), "[bexTU.Env]\r\nbad\r\n");
  Start({});
  QByteArray told;
  // The failure is on the console as its box shows; the box's OK cannot be pressed from here, so
  // the run is ended by a signal while the box is up.
  ASSERT_TRUE(WaitForConsole("Line No. 2", told)) << told.toStdString();
  ASSERT_EQ(kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
  ASSERT_TRUE(program.waitForFinished(15000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 1);
}

TEST_F(EndToEnd, ANoticeShowsAnEscapeSequenceInItsArgumentEscaped) {
  Start({"\x1b[2Jmissing.log"});
  QByteArray told;
  ASSERT_TRUE(WaitForConsole("no such log file", told)) << told.toStdString();
  EXPECT_TRUE(told.contains("bextu: \\x1B[2Jmissing.log: no such log file")) << told.toStdString();
  EXPECT_FALSE(told.contains('\x1b'));
}

// A Shift-JIS name from an old archive, given as its bytes: the log is found and paged, and a
// missing one is named on the console as it reads.
TEST_F(EndToEnd, ALogNamedInShiftJisOnTheCommandLineIsPaged) {
  // The shell puts the bytes into the argument; QProcess would pass text only.
  const QString sjisArgument = "\"$(printf '\\203\\215\\203O.log')\"";  // ログ.log
  ASSERT_TRUE(QFile::rename(log, folder.filePath("sjis")));
  ASSERT_EQ(std::rename(folder.filePath("sjis").toLocal8Bit().constData(),
                        (QFile::encodeName(folder.path()) + "/\x83\x8d\x83O.log").constData()),
            0);
  program.start("/bin/sh", {"-c", "exec \"$0\" " + sjisArgument, exe});
  ASSERT_TRUE(program.waitForStarted(10000));
  EXPECT_TRUE(bextu::test::WaitFor([&] { return QFileInfo::exists(pageFile); }, 15000))
      << program.readAllStandardError().toStdString();
  program.kill();
  program.waitForFinished(5000);

  ASSERT_EQ(std::remove((QFile::encodeName(folder.path()) + "/\x83\x8d\x83O.log").constData()), 0);
  program.start("/bin/sh", {"-c", "exec \"$0\" " + sjisArgument, exe});
  ASSERT_TRUE(program.waitForStarted(10000));
  QByteArray told;
  ASSERT_TRUE(WaitForConsole("no such log file", told)) << told.toStdString();
  EXPECT_TRUE(told.contains("bextu: ログ.log: no such log file")) << told.toStdString();
}

}  // namespace
