// The print dialog and the progress window in Qt, and printing through QtPlatform: to a PDF file
// when no printer is installed, and (run by scripts/print-e2e.sh) through a real print queue.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup.h"
#include "paging/document.h"
#include "paging/page_store.h"
#include "platform/cp932.h"
#include "platform/text.h"
#include "print/frm_print.h"
#include "print/frm_printing.h"
#include "print/print_job.h"
#include "qt/print_dialog.h"
#include "qt/qt_platform.h"
#include "qt/qt_text.h"
#include "qt/skin.h"
#include "qt/twips.h"
#include "qt_test_support.h"
#include "state/app_state.h"
#include "support/fake_platform.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

// Sends a key press to `target`, as typing there does.
void Press(QWidget* target, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
}

// Types `text` into a line edit, replacing its text.
void Type(QLineEdit* box, const QString& text) {
  box->selectAll();
  for (QChar c : text) Press(box, c.toUpper().unicode(), QString(c));
}

class PrintDialogSkinTest : public testing::Test {
 protected:
  PrintDialogSkinTest() {
    s.lastPage = 4;
    s.pageCount = 5;
    s.currentPage = 1;
    EnsureLoaded(form);
    form.Visible = true;
    dialog.render();
    dialog.show();
    dialog.activateWindow();
    skin.dispatch([&] { form.Form_Activate(); });
  }

  FakePlatform platform;
  AppState s{platform};
  Skin skin;
  FrmPrint form{s};
  PrintDialog dialog{form, skin};
};

TEST_F(PrintDialogSkinTest, ItMirrorsItsForm) {
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("bexTU:印刷"));
  EXPECT_EQ(dialog.size(), QSize(ToPixels(form.ScaleWidth), ToPixels(form.ScaleHeight)));
  EXPECT_EQ(dialog.option(1)->text(), QString::fromUtf8("表示中のページ(2ﾍﾟｰｼﾞ)"));
  EXPECT_TRUE(dialog.option(1)->isChecked());
  EXPECT_FALSE(dialog.option(0)->isChecked());
  EXPECT_FALSE(dialog.option(2)->isEnabled());
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(dialog.pageBox(i)->isEnabled());
    EXPECT_TRUE(dialog.pageBox(i)->alignment() & Qt::AlignRight);
  }
  EXPECT_EQ(dialog.pageBox(1)->text(), " 5");
  EXPECT_EQ(dialog.marginBox()->text(), "8");
  EXPECT_FALSE(dialog.sheetBox()->isChecked());
  EXPECT_TRUE(dialog.button(0)->isDefault());
  EXPECT_GT(dialog.button(0)->x(), dialog.button(1)->x());
  EXPECT_LE(dialog.button(0)->geometry().bottom(), dialog.height());
  ASSERT_TRUE(test::WaitFor([&] { return dialog.button(0)->hasFocus(); }));

  dialog.option(0)->click();
  EXPECT_TRUE(form.optPrintMode[0].Value);
  EXPECT_FALSE(form.optPrintMode[1].Value);
  EXPECT_TRUE(dialog.pageBox(0)->isEnabled());
  dialog.sheetBox()->click();
  EXPECT_EQ(form.chkPrint.Value, 1);
}

// Tab visits the controls in the order in which they stand: the page range under its choice, then
// the other choices, the margin, the sheet box, and Cancel before OK at its right.
TEST_F(PrintDialogSkinTest, TabVisitsTheControlsInTheOrderTheyStand) {
  const std::vector<QWidget*> standing = {dialog.option(0),  dialog.pageBox(0), dialog.pageBox(1),
                                          dialog.option(1),  dialog.option(2),  dialog.marginBox(),
                                          dialog.sheetBox(), dialog.button(1),  dialog.button(0)};
  std::vector<QWidget*> visited;
  QWidget* w = &dialog;
  do {
    w = w->nextInFocusChain();
    if (std::ranges::find(standing, w) != standing.end()) visited.push_back(w);
  } while (w != &dialog);
  EXPECT_EQ(visited, standing);
}

TEST_F(PrintDialogSkinTest, EnterInThePageBoxesCorrectsAndMovesOnWithoutPrinting) {
  dialog.option(0)->click();
  dialog.pageBox(0)->setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return dialog.pageBox(0)->hasFocus(); }));
  ASSERT_TRUE(test::WaitFor([&] { return dialog.pageBox(0)->selectedText() == " 1"; }));
  Type(dialog.pageBox(0), "abc");
  EXPECT_EQ(form.txtPrintPage[0].Text(), u"abc");
  Press(dialog.pageBox(0), Qt::Key_Return, "\r");
  EXPECT_EQ(dialog.pageBox(0)->text(), "1");
  ASSERT_TRUE(test::WaitFor([&] { return dialog.pageBox(1)->hasFocus(); }));
  ASSERT_TRUE(test::WaitFor([&] { return dialog.pageBox(1)->selectedText() == " 5"; }));

  Type(dialog.pageBox(1), "9");
  Press(dialog.pageBox(1), Qt::Key_Return, "\r");
  EXPECT_EQ(dialog.pageBox(1)->text(), "5");
  ASSERT_TRUE(test::WaitFor([&] { return dialog.button(0)->hasFocus(); }));
  EXPECT_TRUE(form.Visible) << "Enter in a box presses no button";
  EXPECT_TRUE(platform.modalForms.empty());
}

TEST_F(PrintDialogSkinTest, LeavingABoxCorrectsIt) {
  dialog.option(0)->click();
  dialog.pageBox(1)->setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return dialog.pageBox(1)->hasFocus(); }));
  Type(dialog.pageBox(1), "2.50x");
  dialog.marginBox()->setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return dialog.pageBox(1)->text() == "2.5"; }));
  ASSERT_TRUE(test::WaitFor([&] { return dialog.marginBox()->selectedText() == "8"; }));
  Type(dialog.marginBox(), " -3.0");
  Press(dialog.marginBox(), Qt::Key_Down);
  EXPECT_EQ(dialog.marginBox()->cursorPosition(), 0);
  dialog.pageBox(1)->setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return dialog.marginBox()->text() == "-3"; }));
}

TEST_F(PrintDialogSkinTest, EscapeCancels) {
  Press(dialog.button(0), Qt::Key_Escape);
  EXPECT_FALSE(form.Visible);
  EXPECT_TRUE(platform.modalForms.empty());
}

TEST(PrintingDialogSkin, ItShowsTheProgressAndEveryWayToCancel) {
  FakePlatform platform;
  AppState s{platform};
  Skin skin;
  FrmPrint print{s};
  FrmPrinting form{s, print};
  EnsureLoaded(form);
  form.Visible = true;
  PrintingDialog dialog{form, skin};
  dialog.render();
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("bexTU印刷処理"));
  EXPECT_EQ(dialog.size(), QSize(ToPixels(form.ScaleWidth), ToPixels(form.ScaleHeight)));
  EXPECT_EQ(dialog.progress()->text(), QString::fromUtf8("印刷処理中です。"));
  EXPECT_LE(dialog.cancelButton()->geometry().bottom(), dialog.height());
  form.lblPrintInfo.Caption = u"3ﾍﾟｰｼﾞを印刷処理中です。";
  dialog.render();
  EXPECT_EQ(dialog.progress()->text(), QString::fromUtf8("3ﾍﾟｰｼﾞを印刷処理中です。"));

  for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
    s.printCancel = 0;
    Press(&dialog, key);
    EXPECT_EQ(s.printCancel, -1) << key;
  }
  s.printCancel = 0;
  dialog.close();
  EXPECT_EQ(s.printCancel, -1);
  EXPECT_FALSE(form.Visible);
}

// Printing through QtPlatform and the real dialogs, as a user does.
class PrintingTest : public testing::Test {
 protected:
  PrintingTest() : s(platform) {}

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    SetDefaultSettings(s);
    CloseDocument(s);
    s.tempDir = FromQString(dir.path() + "/");
    s.iniPath = s.tempDir + u"bexTU.ini";
  }
  void TearDown() override { ResetPageStore(s); }

  // Pages the log at `path` with the built-in net.
  void Load(const QString& path) {
    const QFileInfo info(path);
    s.docDir = FromQString(info.absolutePath() + "/");
    s.docName = FromQString(info.fileName());
    ASSERT_EQ(PageLogFile(s, s.docDir, s.docName), 0);
    s.docState = DocState::Loaded;
  }

  // Gives the page numbered `page` (1-based) a clip.
  void Clip(int page) {
    int16_t p = static_cast<int16_t>(page - 1);
    ASSERT_EQ(FetchPage(s, p), 0);
    if (s.clipFlag == ClipMark::None) ++s.clipCount;
    s.clipFlag = ClipMark::Clipped;
    ASSERT_EQ(StorePage(s, p), 0);
  }

  // Opens the print dialog as the File menu does and plays the user: a choice (0 range, 1 shown
  // page, 2 clipped pages), the range typed, the margin typed, a sheet per page, OK.
  void Print(int choice, const QString& first, const QString& last, const QString& margin,
             bool sheets) {
    test::OnNextModalDialog([=](QDialog& shown) {
      auto& dialog = dynamic_cast<PrintDialog&>(shown);
      dialog.option(choice)->click();
      if (choice == 0) {
        Type(dialog.pageBox(0), first);
        Type(dialog.pageBox(1), last);
      }
      Type(dialog.marginBox(), margin);
      if (sheets) dialog.sheetBox()->click();
      dialog.button(0)->click();
    });
    OpenPrintDialog(s);
  }

  QTemporaryDir dir;
  Skin skin;
  QtPlatform platform{skin};
  AppState s;
};

// The log of the printing tests: page k is "From k", a Japanese subject line, an empty line and
// a body line.
std::string SmallLog(int pages) {
  std::u16string text;
  for (int k = 1; k <= pages; ++k) {
    const std::u16string n = DecimalText(k);
    text += u"From " + n + u"\r\n件名: 印刷のテスト " + n + u"\r\n\r\n本文 " + n + u" の行\r\n";
  }
  return EncodeCp932(text);
}

// The pages of a PDF file written by Qt.
int PdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QString pdf = QString::fromLatin1(file.readAll());
  return static_cast<int>(pdf.count(QRegularExpression("/Type\\s*/Page[^s]")));
}

TEST_F(PrintingTest, WithoutAPrinterTheJobWritesAPdfBesideTheLogAndNamesIt) {
  // No print server is reachable: no printer is installed.
  qputenv("CUPS_SERVER", QFile::encodeName(dir.filePath("no-print-server")));
  const QString log = dir.filePath("mail.log");
  test::WriteFile(log.toStdString(), SmallLog(4));
  Load(log);
  // A file of the PDF's name is the user's: it is kept, and the PDF takes a free name.
  test::WriteFile(dir.filePath("mail.pdf").toStdString(), "mine");

  test::SeenBox seen;
  test::PressInNextMessageBox(QMessageBox::Ok, &seen);
  Print(0, "2", "3", "8", true);
  const QString pdf = dir.filePath("mail(2).pdf");
  EXPECT_TRUE(seen.text.startsWith(pdf + "\n")) << seen.text.toStdString();
  EXPECT_EQ(seen.icon, QMessageBox::Information);
  EXPECT_EQ(PdfPages(pdf), 2);
  EXPECT_TRUE(QFileInfo(pdf).permissions() & QFile::ReadGroup) << "a file like any the user makes";
  QFile mine(dir.filePath("mail.pdf"));
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
  EXPECT_EQ(mine.readAll(), "mine");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(".mail").size(), 0)
      << "no working file is left";

  // Without a new sheet per page the pages follow each other on one sheet.
  test::PressInNextMessageBox(QMessageBox::Ok, &seen);
  Print(0, "1", "4", "1", false);
  EXPECT_EQ(PdfPages(dir.filePath("mail(3).pdf")), 1);

  // A job that prints nothing writes no file and says nothing.
  Print(0, "3", "2", "8", false);
  EXPECT_FALSE(QFile::exists(dir.filePath("mail(4).pdf")));
  qunsetenv("CUPS_SERVER");
}

// A private log's text stays private in its PDF.
TEST_F(PrintingTest, ThePdfOfAPrivateLogIsPrivate) {
  qputenv("CUPS_SERVER", QFile::encodeName(dir.filePath("no-print-server")));
  const QString log = dir.filePath("mail.log");
  test::WriteFile(log.toStdString(), SmallLog(2));
  ASSERT_EQ(::chmod(QFile::encodeName(log).constData(), 0600), 0);
  Load(log);
  test::SeenBox seen;
  test::PressInNextMessageBox(QMessageBox::Ok, &seen);
  Print(0, "1", "2", "8", false);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("mail.pdf")).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u);
  EXPECT_EQ(st.st_mode & 0600, 0600u);
  qunsetenv("CUPS_SERVER");
}

// Another user who swaps the PDF's working file for a link to a private file while the job runs
// reaches nothing: the PDF is written and named through its descriptor.
TEST_F(PrintingTest, ALinkSwappedInForTheWorkingPdfIsNotFollowed) {
  qputenv("CUPS_SERVER", QFile::encodeName(dir.filePath("no-print-server")));
  const QString secret = dir.filePath("secret");
  test::WriteFile(secret.toStdString(), "private");
  ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
  const QStringList before = QDir(dir.path()).entryList(QDir::Hidden | QDir::Files);

  platform.PrinterBegin(FromQString(dir.filePath("mail.pdf")), u"");
  ASSERT_TRUE(platform.PrinterLine(u"一行目", 0));
  for (const QString& name : QDir(dir.path()).entryList(QDir::Hidden | QDir::Files)) {
    if (before.contains(name)) continue;
    const QByteArray path = QFile::encodeName(dir.filePath(name));
    ASSERT_EQ(::unlink(path.constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(secret).constData(), path.constData()), 0);
  }
  const PrintEnd end = platform.PrinterEnd();

  EXPECT_TRUE(end.ok);
  EXPECT_EQ(end.pdfPath, FromQString(dir.filePath("mail.pdf")));
  EXPECT_EQ(PdfPages(dir.filePath("mail.pdf")), 1);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  QFile kept(secret);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "private");
  qunsetenv("CUPS_SERVER");
}

// Run by scripts/print-e2e.sh against its own print server: one job as the environment names it.
TEST_F(PrintingTest, ThroughThePrintQueue) {
  const char* log = std::getenv("BEXTU_PRINT_E2E_LOG");
  if (!log) GTEST_SKIP() << "run by scripts/print-e2e.sh";
  Load(QString::fromLocal8Bit(log));
  const QStringList clips = qEnvironmentVariable("BEXTU_PRINT_E2E_CLIPS").split(u',');
  for (const QString& page : clips) {
    if (!page.isEmpty()) Clip(page.toInt());
  }
  const QStringList job = qEnvironmentVariable("BEXTU_PRINT_E2E_JOB").split(u' ');
  ASSERT_EQ(job.size(), 5) << "choice first last margin sheets";
  // A message would name a failure, or a PDF written for want of the queue.
  test::SeenBox seen;
  test::PressInNextMessageBox(QMessageBox::Ok, &seen);
  Print(job[0].toInt(), job[1], job[2], job[3], job[4] == "1");
  EXPECT_TRUE(seen.text.isEmpty()) << seen.text.toStdString();
}

}  // namespace
}  // namespace bextu
