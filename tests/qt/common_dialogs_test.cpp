#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWindow>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "qt/fonts.h"
#include "qt/help_window.h"
#include "qt/qt_platform.h"
#include "qt/qt_text.h"
#include "qt/skin.h"
#include "qt_test_support.h"

namespace bextu {
namespace {

class CommonDialogsTest : public testing::Test {
 protected:
  // The help window that is shown, or nullptr.
  static QTextBrowser* ShownHelp() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* help = dynamic_cast<HelpWindow*>(w); help && help->isVisible()) {
        return help->browser();
      }
    }
    return nullptr;
  }
  // Shows a help file and presses `key` with `modifiers` in its window.
  void PressInHelp(const QString& file, int key, Qt::KeyboardModifiers modifiers) {
    platform.ShowHelp(FromQString(file));
    QTextBrowser* help = ShownHelp();
    ASSERT_NE(help, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(help, &press);
  }

  QTemporaryDir dir;
  Skin skin;
  QtPlatform platform{skin};
};

TEST_F(CommonDialogsTest, SaveDialogStartsAtThePresetAndReturnsTheChosenPath) {
  test::WriteFile((dir.path() + "/0601.log").toStdString(), "x");
  FileDialogRequest request;
  request.save = true;
  request.title = u"名前を付けて保存";
  request.initDir = FromQString(dir.path());
  request.fileName = u"0601.log";
  request.filters = {{u"ログファイル", u"*.log"}, {u"すべてのファイル", u"*.*"}};
  QString title;
  QStringList filters;
  QString preset;
  test::OnNextModalDialog([&](QDialog& d) {
    auto& files = static_cast<QFileDialog&>(d);
    title = files.windowTitle();
    filters = files.nameFilters();
    preset = files.selectedFiles().value(0);
    static_cast<QDialog&>(files).accept();
  });
  // An existing file is taken without the dialog asking to overwrite it.
  EXPECT_EQ(platform.ShowFileDialog(request), FromQString(dir.path() + "/0601.log"));
  EXPECT_EQ(title, QString::fromUtf8("名前を付けて保存"));
  EXPECT_EQ(filters, QStringList({QString::fromUtf8("ログファイル (*.log)"),
                                  QString::fromUtf8("すべてのファイル (*)")}));
  EXPECT_EQ(preset, dir.path() + "/0601.log");
}

// Names that already show their patterns, as the log filter's do, are listed once as they read;
// names without them get their patterns added.
TEST_F(CommonDialogsTest, FileTypesReadAsTheirNames) {
  struct Case {
    std::vector<std::pair<std::u16string, std::u16string>> filters;
    QStringList shown;
  };
  const Case cases[] = {
      {{{u"Log Files(*.log)", u"*.log"}, {u"All Files(*.*)", u"*.*"}},
       {"Log Files(*.log)", "All Files(*.*)"}},
      {{{u"ログファイル", u"*.log"}}, {QString::fromUtf8("ログファイル (*.log)")}},
  };
  for (const Case& c : cases) {
    FileDialogRequest request;
    request.initDir = FromQString(dir.path());
    request.filters = c.filters;
    QStringList shown;
    test::OnNextModalDialog([&](QDialog& d) {
      if (auto* types = d.findChild<QComboBox*>("fileTypeCombo")) {
        for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
      }
      d.reject();
    });
    platform.ShowFileDialog(request);
    EXPECT_EQ(shown.join(" | ").toStdString(), c.shown.join(" | ").toStdString());
  }
}

TEST_F(CommonDialogsTest, CancelledDialogsGiveNothing) {
  FileDialogRequest request;
  request.initDir = FromQString(dir.path());
  request.filters = {{u"ログファイル", u"*.log"}};
  test::OnNextModalDialog([](QDialog& d) { d.reject(); });
  EXPECT_EQ(platform.ShowFileDialog(request), std::nullopt);
  test::OnNextModalDialog([](QDialog& d) { d.reject(); });
  EXPECT_EQ(platform.ShowFontDialog(Font{u"Terminal", 13.5f}), std::nullopt);
}

TEST_F(CommonDialogsTest, FontDialogReturnsTheChosenFaceAndSize) {
  test::OnNextModalDialog([](QDialog& d) {
    static_cast<QFontDialog&>(d).setCurrentFont(QFont("IPAPGothic", 12));
    d.accept();
  });
  const std::optional<Font> chosen = platform.ShowFontDialog(Font{u"Terminal", 13.5f});
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->name, u"IPAPGothic");
  EXPECT_EQ(chosen->size, 12.0f);
}

// "Terminal" is no installed face: the dialog opens on the face that stands for it, and OK on
// that face (a new size, say) keeps the name "Terminal" in the settings.
TEST_F(CommonDialogsTest, FontDialogKeepsTheSettingsNameOfTheFaceStandingForIt) {
  const QString standIn = QFontInfo(ToQFont(Font{u"Terminal", 13.5f})).family();
  QString opened;
  test::OnNextModalDialog([&](QDialog& d) {
    auto& dialog = static_cast<QFontDialog&>(d);
    opened = dialog.currentFont().family();
    QFont bigger = dialog.currentFont();
    bigger.setPointSize(18);
    dialog.setCurrentFont(bigger);
    d.accept();
  });
  const std::optional<Font> chosen = platform.ShowFontDialog(Font{u"Terminal", 13.5f});
  EXPECT_EQ(opened, standIn);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->name, u"Terminal");
  EXPECT_EQ(chosen->size, 18.0f);
}

TEST_F(CommonDialogsTest, HelpShowsTheHtmlFileUntilClosed) {
  const QString file = dir.path() + "/bexTU.Hlp";
  test::WriteFile(file.toStdString(),
                  "<html><head><meta charset=\"utf-8\"></head><body><h1>目次</h1></body></html>");
  platform.ShowHelp(FromQString(file));
  QTextBrowser* help = ShownHelp();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->toPlainText().contains(QString::fromUtf8("目次")));
  platform.CloseHelp();
  EXPECT_TRUE(test::WaitFor([&] { return ShownHelp() == nullptr; }));
}

// A new help window opens at the corner of the window it was asked from, all of it on the screen,
// also when that window stands near the screen's lower right corner.
TEST_F(CommonDialogsTest, TheHelpWindowOpensOverItsOwnerInsideTheScreen) {
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  for (const QPoint at : {free.topLeft() + QPoint(40, 30), free.bottomRight() - QPoint(60, 50)}) {
    QWidget owner;
    owner.setGeometry(QRect(at, QSize(50, 40)));
    HelpWindow help;
    help.placeOver(&owner);
    EXPECT_TRUE(free.contains(help.frameGeometry())) << at.x() << "," << at.y();
    if (at == free.topLeft() + QPoint(40, 30)) {
      EXPECT_EQ(help.frameGeometry().topLeft(), at);
    }
  }
}

TEST_F(CommonDialogsTest, AMissingHelpFileIsNamedInTheHelpWindowUntilItIsThere) {
  const QString file = dir.path() + "/bexTU.Hlp";
  platform.ShowHelp(FromQString(file));
  QTextBrowser* help = ShownHelp();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->toPlainText(), file + QString::fromUtf8("\nヘルプファイルが見つかりません。"));
  // Put in place while the window is open, the file is shown at the next opening of the help.
  test::WriteFile(file.toStdString(), "<html><body><h1>Contents</h1></body></html>");
  platform.ShowHelp(FromQString(file));
  EXPECT_EQ(ShownHelp(), help);
  EXPECT_EQ(help->toPlainText(), "Contents");
  ASSERT_TRUE(QFile::remove(file));
  platform.ShowHelp(FromQString(file));
  EXPECT_TRUE(help->toPlainText().endsWith(QString::fromUtf8("ヘルプファイルが見つかりません。")));
  test::WriteFile(file.toStdString(), "<html><body><h1>Again</h1></body></html>");
  platform.ShowHelp(FromQString(file));
  EXPECT_EQ(help->toPlainText(), "Again");
  platform.CloseHelp();
}

TEST_F(CommonDialogsTest, EscapeAndCtrlWCloseTheHelpWindow) {
  const QString file = dir.path() + "/bexTU.Hlp";
  test::WriteFile(file.toStdString(), "<html><body><h1>Contents</h1></body></html>");
  for (const auto& [key, modifiers] :
       {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers()},
        std::pair{Qt::Key_W, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
    SCOPED_TRACE(key);
    PressInHelp(file, key, modifiers);
    EXPECT_TRUE(test::WaitFor([&] { return ShownHelp() == nullptr; }));
  }
  // A plain W is no command.
  PressInHelp(file, Qt::Key_W, Qt::NoModifier);
  EXPECT_NE(ShownHelp(), nullptr);
  platform.CloseHelp();
}

// The file and font dialogs and the help window belong to the window they are opened from, as
// the program's own dialogs and message boxes do: the window manager keeps them above it, and
// none is a program of its own. None is a child of it either, which would disable it with a
// window disabled while paging yields; the window is active again after a dialog.
TEST_F(CommonDialogsTest, CommonDialogsAndTheHelpWindowBelongToTheirWindow) {
  QWidget window;
  window.show();
  FileDialogRequest open;
  open.initDir = FromQString(dir.path());
  open.filters = {{u"ログファイル", u"*.log"}};
  FileDialogRequest save = open;
  save.save = true;
  const std::pair<const char*, std::function<void()>> dialogs[] = {
      {"open", [&] { platform.ShowFileDialog(open); }},
      {"save", [&] { platform.ShowFileDialog(save); }},
      {"font",
       [&] {
         platform.ShowFontDialog(Font{u"Terminal", 13.5f});
       }},
  };
  auto windowActive = [&] { return QApplication::activeWindow() == &window; };
  for (const bool enabled : {true, false}) {
    for (const auto& [name, show] : dialogs) {
      SCOPED_TRACE(std::string(name) + (enabled ? " enabled" : " disabled"));
      window.setEnabled(true);
      window.activateWindow();
      ASSERT_TRUE(test::WaitFor(windowActive));
      window.setEnabled(enabled);
      QWindow* owner = nullptr;
      QWidget* parent = &window;
      bool dialogEnabled = false;
      test::OnNextModalDialog([&](QDialog& d) {
        owner = d.windowHandle()->transientParent();
        parent = d.parentWidget();
        dialogEnabled = d.isEnabled();
        d.reject();
      });
      show();
      EXPECT_EQ(owner, window.windowHandle());
      EXPECT_EQ(parent, nullptr);
      EXPECT_TRUE(dialogEnabled);
      window.setEnabled(true);
      EXPECT_TRUE(test::WaitFor(windowActive));
    }
  }
  window.activateWindow();
  ASSERT_TRUE(test::WaitFor(windowActive));
  platform.ShowHelp(FromQString(dir.path() + "/bexTU.Hlp"));
  QTextBrowser* help = ShownHelp();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->window()->windowHandle()->transientParent(), window.windowHandle());
  // X11 names the owner only of a dialog's kind of window.
  EXPECT_EQ(help->window()->windowType(), Qt::Dialog);
  EXPECT_TRUE(help->window()->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(help->window()->parentWidget(), nullptr);
  platform.CloseHelp();
}

// Esc and the close box give a box's escape answer: OK, or Cancel. A question of Yes and No has
// none: both leave it open, and only Yes or No answers it.
TEST_F(CommonDialogsTest, OnlyYesOrNoAnswersAQuestionOfYesAndNo) {
  struct Case {
    Buttons buttons;
    bool closeBox;  // else Esc
    bool staysOpen;
    Answer answer;
  };
  const Case cases[] = {
      {Buttons::Ok, false, false, Answer::Ok},
      {Buttons::Ok, true, false, Answer::Ok},
      {Buttons::OkCancel, false, false, Answer::Cancel},
      {Buttons::OkCancel, true, false, Answer::Cancel},
      {Buttons::YesNo, false, true, Answer::No},
      {Buttons::YesNo, true, true, Answer::Yes},
  };
  const std::map<Answer, QMessageBox::StandardButton> kButtonOf{
      {Answer::Ok, QMessageBox::Ok},
      {Answer::Cancel, QMessageBox::Cancel},
      {Answer::Yes, QMessageBox::Yes},
      {Answer::No, QMessageBox::No}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.buttons) * 2 + c.closeBox);
    bool leftOpen = false;
    test::OnNextMessageBox([&](QMessageBox& box) {
      if (c.closeBox) {
        box.close();
      } else {
        QWidget* focus = QApplication::focusWidget();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(focus && box.isAncestorOf(focus) ? focus : &box, &press);
      }
      QCoreApplication::processEvents();
      leftOpen = box.isVisible();
      if (leftOpen) box.button(kButtonOf.at(c.answer))->click();
    });
    EXPECT_EQ(platform.MessageBox(u"/logs/a.logを保存しますか？", c.buttons, Icon::None, u"BexTU"),
              c.answer);
    EXPECT_EQ(leftOpen, c.staysOpen);
  }
}

}  // namespace
}  // namespace bextu
