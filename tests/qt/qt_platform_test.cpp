/*
 * Drives the Qt platform through the calls the model makes and checks what reaches the screen, the
 * clipboard and the model. Calls that open a modal box or dialog block until it closes, so a test
 * queues a handler first; the handler runs while the window is up, plays the user and copies out
 * what it saw, and the checks follow once the call has returned. The modal dialog tests share a
 * small form and dialog registered with the skin, and a second group swaps in a dialog that lets
 * its form work before it is shown. An end of the program travels as a thrown ProgramEnd, which
 * must reach the caller even when it starts inside a dialog.
 */
#include "qt/qt_platform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include "platform/text.h"
#include "qt/fonts.h"
#include "qt/modal_dialog.h"
#include "qt/qt_text.h"
#include "qt/skin.h"
#include "qt/twips.h"
#include "qt_test_support.h"

namespace bextu {
namespace {

using test::PressInNextMessageBox;
using test::SeenBox;

TEST(QtPlatform, MessageBoxShowsTitleTextIconAndReturnsTheButtonPressed) {
  // One question and its outcome: `press` is the button the handler clicks and `answer` is what
  // the model must get back, while `shown` and `qtIcon` are what the Qt box must hold.
  struct Case {
    Buttons buttons;
    Icon icon;
    QMessageBox::StandardButton press;
    Answer answer;
    QMessageBox::StandardButtons shown;
    QMessageBox::Icon qtIcon;
  };
  // OkCancel and YesNo each come twice with a different button pressed, so an answer that ignored
  // the click would fail one of the two rows.
  const Case cases[] = {
      {Buttons::Ok, Icon::Exclamation, QMessageBox::Ok, Answer::Ok, QMessageBox::Ok,
       QMessageBox::Warning},
      {Buttons::OkCancel, Icon::None, QMessageBox::Cancel, Answer::Cancel,
       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoIcon},
      {Buttons::OkCancel, Icon::None, QMessageBox::Ok, Answer::Ok,
       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoIcon},
      {Buttons::YesNo, Icon::Stop, QMessageBox::No, Answer::No, QMessageBox::Yes | QMessageBox::No,
       QMessageBox::Critical},
      {Buttons::YesNo, Icon::Information, QMessageBox::Yes, Answer::Yes,
       QMessageBox::Yes | QMessageBox::No, QMessageBox::Information},
  };
  Skin skin;
  QtPlatform platform(skin);
  for (const Case& c : cases) {
    SeenBox seen;
    // Queued before the call, because MessageBox does not return until a button closes the box.
    PressInNextMessageBox(c.press, &seen);
    EXPECT_EQ(platform.MessageBox(u"現在処理中のログを破棄します。\nよろしいですか？", c.buttons,
                                  c.icon, u"bexTU:メッセージ"),
              c.answer);
    EXPECT_EQ(seen.title, QString::fromUtf8("bexTU:メッセージ"));
    EXPECT_EQ(seen.text, QString::fromUtf8("現在処理中のログを破棄します。\nよろしいですか？"));
    EXPECT_EQ(seen.buttons, c.shown);
    EXPECT_EQ(seen.icon, c.qtIcon);
  }
}

// Enter presses the default button: Yes for a plain question, No for one whose Yes destroys.
TEST(QtPlatform, EnterInAQuestionPressesItsDefaultButton) {
  // Both kinds show the same Yes and No and differ just in the default button, so the same key
  // must give Yes for the first and No for the second.
  const std::pair<Buttons, Answer> cases[] = {{Buttons::YesNo, Answer::Yes},
                                              {Buttons::YesNoDefaultNo, Answer::No}};
  Skin skin;
  QtPlatform platform(skin);
  for (const auto& [buttons, answer] : cases) {
    QMessageBox::StandardButtons shown;
    test::OnNextMessageBox([&shown](QMessageBox& box) {
      shown = box.standardButtons();
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      // The key goes to the box itself and not to one of its buttons, so the box has to find its
      // default button.
      QApplication::sendEvent(&box, &enter);
    });
    EXPECT_EQ(
        platform.MessageBox(u"保存されなかった編集を破棄しますか？", buttons, Icon::None, u"bexTU"),
        answer);
    EXPECT_EQ(shown, QMessageBox::Yes | QMessageBox::No);
  }
}

// A path whose name is not UTF-8 is held as its bytes; the box shows it decoded as CP932.
TEST(QtPlatform, MessageBoxShowsAShiftJisFileNameAsItReads) {
  Skin skin;
  QtPlatform platform(skin);
  SeenBox seen;
  PressInNextMessageBox(QMessageBox::Yes, &seen);
  // The bytes start with 0x83, which cannot begin a UTF-8 character, so the name cannot pass as
  // UTF-8. The final \x4f escape ends at the dot, as a dot is no hex digit.
  platform.MessageBox(FromFsBytes("/tmp/\x83\x8d\x83\x4f.log") + u"を保存しますか？",
                      Buttons::YesNo, Icon::None, u"BexTU");
  EXPECT_EQ(seen.text, QString::fromUtf8("/tmp/ログ.logを保存しますか？"));
}

// The save dialog preset with a Shift-JIS name shows it as it reads; taken unchanged, the name
// comes back as its own bytes, so that the save writes over that file.
TEST(QtPlatform, AFileDialogPresetThatIsNotUtf8KeepsItsBytes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Skin skin;
  QtPlatform platform(skin);
  FileDialogRequest request;
  request.save = true;
  request.initDir = FromQString(dir.path());
  request.fileName = FromFsBytes("\x83\x8d\x83\x4f.log");
  QString shown;
  test::OnNextModalDialog([&](QDialog& d) {
    // With nothing selected, value(0) gives an empty string, so a lost preset fails the comparison
    // below instead of reading past the list.
    shown = static_cast<QFileDialog&>(d).selectedFiles().value(0);
    d.accept();
  });
  const std::optional<std::u16string> chosen = platform.ShowFileDialog(request);
  EXPECT_EQ(shown, dir.path() + QString::fromUtf8("/ログ.log"));
  ASSERT_TRUE(chosen.has_value());
  // Compares the raw path bytes: the name shown decoded above must not come back re-encoded as
  // UTF-8, which would name a different file.
  EXPECT_EQ(ToFsPath(*chosen).native(),
            QFile::encodeName(dir.path()).toStdString() + "/\x83\x8d\x83\x4f.log");
}

TEST(QtPlatform, FileDialogFilterPairsDescriptionsWithPatterns) {
  // Filters are joined by ";;" as Qt expects. The pattern "*.*" becomes "*", since as a plain
  // wildcard it would demand a dot and miss names without an extension.
  EXPECT_EQ(FileDialogFilter({{u"ログファイル", u"*.log"}, {u"すべてのファイル", u"*.*"}}),
            QString::fromUtf8("ログファイル (*.log);;すべてのファイル (*)"));
  // Several patterns for one description are separated by semicolons in the model and by spaces in
  // Qt.
  EXPECT_EQ(FileDialogFilter({{u"Text", u"*.txt;*.log"}}), "Text (*.txt *.log)");
  EXPECT_EQ(FileDialogFilter({}), "");
}

// Twips are 1/1440 inch: a line of a 72-point font is at least an inch high and less than two;
// widths add up over a monospaced text and grow with the font's size; the screen is in twips.
TEST(QtPlatform, MetricsAreInTwipsOfTheModelFont) {
  Skin skin;
  QtPlatform platform(skin);
  const int32_t inchLine = platform.TextHeight(Font{u"Terminal", 72});
  // 72 points are one inch, or 1440 twips. The slack of 15 twips is one pixel at 96 dpi (1440 /
  // 96).
  EXPECT_GE(inchLine, 1440 - 15);
  EXPECT_LT(inchLine, 2 * 1440);
  const Font font{u"Terminal", 13.5f};
  const int32_t one = platform.TextWidth(u"0", font);
  EXPECT_GT(one, 0);
  // Nine characters of equal width should measure nine times one; the tolerance allows 15 twips of
  // pixel rounding for each of them.
  EXPECT_NEAR(platform.TextWidth(u"0000/0000", font), 9 * one, 9 * 15);
  // Doubling the size from 13.5 to 27 should about double the width. Asking for more than one and
  // a half times leaves room for rounding to whole pixels.
  EXPECT_GT(platform.TextWidth(u"0000", Font{u"Terminal", 27}),
            platform.TextWidth(u"0000", font) * 3 / 2);
  EXPECT_GT(platform.TextWidth(u"日本語のテキスト", font), platform.TextWidth(u"日本", font));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
  // Pixels become twips by 1440 / dpi: 1920 pixels at 96 dpi are 28800 twips. The tolerance of 1
  // covers the rounding to a whole number.
  EXPECT_NEAR(platform.ScreenWidth(), screen.width() * 1440.0 / dpi, 1);
  EXPECT_NEAR(platform.ScreenHeight(), screen.height() * 1440.0 / dpi, 1);
}

TEST(QtPlatform, TheProgramsFontNamesMapToInstalledJapaneseFaces) {
  for (const char16_t* name : {u"Terminal", u"ＭＳ Ｐゴシック"}) {
    const QString family = QFontInfo(ToQFont(Font{name, 12})).family();
    EXPECT_TRUE(family.contains("Gothic") || family.contains("CJK")) << family.toStdString();
  }
  // Equal widths for the narrowest and the widest letters show that the face is monospaced.
  const QFontMetrics terminal(ToQFont(Font{u"Terminal", 12}));
  EXPECT_EQ(terminal.horizontalAdvance("iiii"), terminal.horizontalAdvance("WWWW"));
}

TEST(QtPlatform, ProcessFacts) {
  Skin skin;
  QtPlatform platform(skin);
  EXPECT_EQ(platform.ProgramFolder(), FromQString(QCoreApplication::applicationDirPath()));
  qputenv("BEXTU_QT_TEST_VAR", " C:\\TEMP ");
  // The spaces at both ends must survive: the value is handed over untrimmed.
  EXPECT_EQ(platform.Environment(u"BEXTU_QT_TEST_VAR"), std::u16string(u" C:\\TEMP "));
  qunsetenv("BEXTU_QT_TEST_VAR");
  // An unset variable is nullopt, which the model can tell from one set to an empty text.
  EXPECT_EQ(platform.Environment(u"BEXTU_QT_TEST_VAR"), std::nullopt);
  // A folder and a command line that are not UTF-8 keep their bytes.
  const std::string sjis = "/tmp/\x83\x8d\x83\x4f";
  qputenv("BEXTU_QT_TEST_VAR", QByteArray::fromStdString(sjis));
  EXPECT_EQ(ToFsPath(platform.Environment(u"BEXTU_QT_TEST_VAR").value_or(u"")).native(), sjis);
  qunsetenv("BEXTU_QT_TEST_VAR");
  platform.setArgumentText(sjis + " 2.log");
  EXPECT_EQ(ToFsPath(platform.CommandLine()).native(), sjis + " 2.log");
  // EndProgram leaves by throwing, so code after the call does not run and the callers unwind.
  EXPECT_THROW(platform.EndProgram(), ProgramEnd);
}

TEST(QtPlatform, HourglassIsBalancedPerForm) {
  Skin skin;
  QtPlatform platform(skin);
  Form form;
  form.Pointer = MousePointer::Hourglass;
  platform.PointerChanged(form);
  // Qt keeps override cursors on a stack. A second call with the hourglass still set must not push
  // another, or the single return to the default below would leave the wait cursor up.
  platform.PointerChanged(form);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  form.Pointer = MousePointer::Default;
  platform.PointerChanged(form);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // A repeated default must not pop again, as that could take away a cursor some other form had
  // set.
  platform.PointerChanged(form);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A small modal form: Activate counts, a button hides the form, the close box counts.
class ProbeForm : public Form {
 public:
  int activations = 0;
  int queryUnloads = 0;
  // While false, the form stays visible when the close box is pressed, which refuses the closing.
  bool hideOnQueryUnload = false;
  // Runs inside Activate after the count is raised; left empty, Activate just counts.
  std::function<void()> onActivate;
  void Form_Activate() override {
    ++activations;
    if (onActivate) onActivate();
  }
  void Form_QueryUnload() override {
    ++queryUnloads;
    if (hideOnQueryUnload) Hide();
  }
  void cmdOK_Click() { Hide(); }
};

class ProbeDialog : public ModalDialog {
 public:
  ProbeDialog(ProbeForm& form, Skin& skin) : ModalDialog(form, skin), ok(new QPushButton(this)) {
    // The click reaches the form through the skin's dispatch, which renders the skin's windows
    // after the handler and catches a ProgramEnd before it could unwind through Qt's event loop.
    connect(ok, &QPushButton::clicked, this,
            [this, &form] { skin_.dispatch([&form] { form.cmdOK_Click(); }); });
  }
  // Owned by the dialog as its Qt parent; public so that handlers can click it.
  QPushButton* ok;
};

class ShowModalTest : public testing::Test {
 protected:
  void SetUp() override {
    form.Caption = u"bexTU:テスト";
    // Positions and sizes are in twips: at 96 dpi, 1500 by 750 is 100 by 50 pixels.
    form.Left = 1500;
    form.Top = 750;
    form.ScaleWidth = 3000;
    form.ScaleHeight = 1500;
    // Ties the form's type to the dialog built for it, so it must come before ShowModal is called
    // with the form.
    skin.registerDialog<ProbeForm, ProbeDialog>();
  }
  // Declared before the platform, which is constructed from it and destroyed before it.
  Skin skin;
  QtPlatform platform{skin};
  ProbeForm form;
};

TEST_F(ShowModalTest, RunsUntilTheFormHidesItselfAndActivatesOnce) {
  QString title;
  QPoint at;
  bool visibleWhileShown = false;
  test::OnNextModalDialog([&](QDialog& d) {
    title = d.windowTitle();
    at = d.pos();
    visibleWhileShown = form.Visible;
    static_cast<ProbeDialog&>(d).ok->click();
  });
  platform.ShowModal(form);
  // The test did not load the form itself, so ShowModal must have done it.
  EXPECT_TRUE(form.Loaded);
  EXPECT_EQ(form.activations, 1);
  EXPECT_TRUE(visibleWhileShown);
  EXPECT_FALSE(form.Visible);
  EXPECT_EQ(title, QString::fromUtf8("bexTU:テスト"));
  EXPECT_EQ(at, QPoint(ToPixels(1500), ToPixels(750)));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ShowModalTest, TheCloseBoxAsksTheFormWhichDecides) {
  int dialogsLeftOpen = 0;
  test::OnNextModalDialog([&](QDialog& d) {
    // The first close finds hideOnQueryUnload false, so the dialog must stay up; the second hides
    // the form and ends ShowModal. That makes two queries and one dialog left open.
    d.close();
    if (d.isVisible()) ++dialogsLeftOpen;
    form.hideOnQueryUnload = true;
    d.close();
  });
  platform.ShowModal(form);
  EXPECT_EQ(form.queryUnloads, 2);
  EXPECT_EQ(dialogsLeftOpen, 1);
  EXPECT_FALSE(form.Visible);
}

TEST_F(ShowModalTest, AFormThatHidesOnActivateEndsAtOnce) {
  // No handler is queued to close the dialog, so a ShowModal that missed this hide would not
  // return.
  form.onActivate = [this] { form.Hide(); };
  platform.ShowModal(form);
  EXPECT_EQ(form.activations, 1);
}

TEST_F(ShowModalTest, TheWindowThatOpenedTheDialogIsActiveAgainAfterIt) {
  QWidget opener;
  opener.show();
  opener.activateWindow();
  auto openerActive = [&] { return QApplication::activeWindow() == &opener; };
  // The window system activates a window in its own time, so the test waits until the opener is
  // active before the dialog takes over.
  ASSERT_TRUE(test::WaitFor(openerActive));
  form.onActivate = [this] { form.Hide(); };
  platform.ShowModal(form);
  EXPECT_TRUE(test::WaitFor(openerActive));
}

// The window manager decorates a dialog by what it asks for and by the window it belongs to: a
// dialog that belongs to no window of the program is a main window of its own there, which can
// be minimised alone and leave the blocked window behind with no way back to it.
TEST_F(ShowModalTest, ADialogAsksForATitleAndACloseBoxAndBelongsToItsOpener) {
  QWidget opener;
  opener.show();
  opener.activateWindow();
  ASSERT_TRUE(test::WaitFor([&] { return QApplication::activeWindow() == &opener; }));
  QWindow* owner = nullptr;
  Qt::WindowFlags flags;
  bool enabledWithOpenerDisabled = false;
  test::OnNextModalDialog([&](QDialog& d) {
    // Read while the dialog is up, since its window need not outlive ShowModal. The transient
    // parent is what tells the window system which window a dialog belongs to.
    owner = d.windowHandle()->transientParent();
    flags = d.windowHandle()->flags();
    // Not a child of its opener: the main window is disabled while paging yields.
    opener.setEnabled(false);
    enabledWithOpenerDisabled = d.isEnabled();
    opener.setEnabled(true);
    static_cast<ProbeDialog&>(d).ok->click();
  });
  platform.ShowModal(form);
  EXPECT_EQ(owner, opener.windowHandle());
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(enabledWithOpenerDisabled);
}

// A message box opened while its window is disabled (a failure while paging yields) has no
// parent widget, which would disable it too; it belongs to that window all the same.
TEST(QtPlatform, AMessageBoxBelongsToTheActiveWindowAlsoWhenItIsDisabled) {
  Skin skin;
  QtPlatform platform(skin);
  QWidget window;
  window.show();
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    // Activated first and disabled after, so the box opens over a window that is both active and
    // disabled in the second pass.
    window.activateWindow();
    ASSERT_TRUE(test::WaitFor([&] { return QApplication::activeWindow() == &window; }));
    window.setEnabled(enabled);
    QWindow* owner = nullptr;
    Qt::WindowFlags flags;
    bool boxEnabled = false;
    test::OnNextMessageBox([&](QMessageBox& box) {
      owner = box.windowHandle()->transientParent();
      flags = box.windowHandle()->flags();
      boxEnabled = box.isEnabled();
      box.button(QMessageBox::Ok)->click();
    });
    platform.MessageBox(u"text", Buttons::Ok, Icon::Exclamation, u"bexTU:メッセージ");
    EXPECT_EQ(owner, window.windowHandle());
    EXPECT_TRUE(boxEnabled);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  }
}

TEST_F(ShowModalTest, AnEndInsideTheDialogReachesTheModelAfterShowModal) {
  form.onActivate = [this] { platform.EndProgram(); };
  // The throw starts in Activate, within ShowModal, and has to come out of it to unwind the
  // model's code.
  EXPECT_THROW(platform.ShowModal(form), ProgramEnd);
  EXPECT_TRUE(skin.ending());
  EXPECT_THROW(platform.DoEvents(), ProgramEnd);
  // The end is remembered, so this call must throw before it opens a box; no handler is queued to
  // press its button.
  EXPECT_THROW(platform.MessageBox(u"x", Buttons::Ok, Icon::None, u"bexTU"), ProgramEnd);
}

// A dialog whose form works in its Activate, as the paging dialog's does.
class WorkingDialog : public ProbeDialog {
 public:
  using ProbeDialog::ProbeDialog;
  // True makes ShowModal run Activate with the dialog still hidden. A yield that handles events
  // shows it; otherwise it appears after Activate, provided the form is still visible.
  bool showsOnlyWhenWorkYields() const override { return true; }
};

// Counts the showings of dialogs, noting whether each was modal, and clicks the OK button of a
// working dialog from the event loop once it is up.
class DialogShowings : public QObject {
 public:
  // A filter on the application sees the events of the other objects too, so it catches dialogs
  // that ShowModal creates and the tests hold no pointer to.
  DialogShowings() { qApp->installEventFilter(this); }
  ~DialogShowings() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = dynamic_cast<WorkingDialog*>(watched);
    if (dialog && event->type() == QEvent::Show) {
      ++count;
      modal = dialog->isModal();
      owner = dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
      QPushButton* ok = dialog->ok;
      // Queued so that the showing finishes first; a direct click would hide the form in the
      // middle of the dialog's Show event. With the button as context, Qt drops the call if the
      // button is destroyed before it runs.
      QMetaObject::invokeMethod(
          ok, [ok] { ok->click(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }
  int count = 0;
  bool modal = false;
  QWindow* owner = nullptr;
};

class WorkBeforeShowingTest : public ShowModalTest {
 protected:
  void SetUp() override {
    ShowModalTest::SetUp();
    // Registering the same form type again replaces the dialog that the base fixture set.
    skin.registerDialog<ProbeForm, WorkingDialog>();
  }
  DialogShowings showings;
};

TEST_F(WorkBeforeShowingTest, WorkThatEndsBeforeAnyYieldShowsNoDialog) {
  bool activatedInsideShowModal = false;
  form.onActivate = [&] {
    // The form already counts as visible during its work, though no dialog is on screen.
    activatedInsideShowModal = form.Visible;
    form.Hide();
  };
  platform.ShowModal(form);
  EXPECT_TRUE(activatedInsideShowModal);
  EXPECT_EQ(form.activations, 1);
  EXPECT_EQ(showings.count, 0);
  EXPECT_FALSE(form.Visible);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The platform has handled no events yet, so the first yield handles them: it shows the dialog,
// modal, and a click made once the dialog is up acts within that same yield.
TEST_F(WorkBeforeShowingTest, TheFirstYieldThatHandlesEventsShowsTheDialogAndItsButtonsAct) {
  bool hiddenByTheClickInTheYield = false;
  form.onActivate = [&] {
    platform.DoEvents();
    // The yield shows the dialog, its showing queues the click, and the click hides the form, all
    // before DoEvents returns.
    hiddenByTheClickInTheYield = !form.Visible;
  };
  platform.ShowModal(form);
  EXPECT_EQ(showings.count, 1);
  EXPECT_TRUE(showings.modal);
  EXPECT_TRUE(hiddenByTheClickInTheYield);
  EXPECT_EQ(form.activations, 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(WorkBeforeShowingTest, AFormStillUpAfterItsWorkWaitsInTheDialogWithoutASecondActivate) {
  // With no onActivate set, the form is still visible after Activate, so ShowModal shows the
  // dialog and waits. The queued click of DialogShowings ends that wait.
  platform.ShowModal(form);
  EXPECT_EQ(showings.count, 1);
  EXPECT_EQ(form.activations, 1);
  EXPECT_FALSE(form.Visible);
}

// Shown by its work's first yield or only after its work, the dialog belongs to its opener.
TEST_F(WorkBeforeShowingTest, ADialogShownByAYieldOrAfterTheWorkBelongsToItsOpener) {
  // The yielding pass comes first, while the platform has handled no events and its first yield is
  // sure to show the dialog.
  for (const bool yields : {true, false}) {
    SCOPED_TRACE(yields ? "shown by a yield" : "shown after the work");
    QWidget opener;
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(test::WaitFor([&] { return QApplication::activeWindow() == &opener; }));
    // Cleared so that an owner noted in the first pass cannot stand in for a showing missed in the
    // second.
    showings.owner = nullptr;
    form.onActivate = [&] {
      if (yields) platform.DoEvents();
    };
    platform.ShowModal(form);
    EXPECT_EQ(showings.owner, opener.windowHandle());
  }
}

TEST_F(WorkBeforeShowingTest, AnEndDuringTheWorkReachesTheModelAfterShowModal) {
  form.onActivate = [this] { platform.EndProgram(); };
  EXPECT_THROW(platform.ShowModal(form), ProgramEnd);
  EXPECT_EQ(showings.count, 0);
  EXPECT_TRUE(skin.ending());
}

TEST(Skin, DispatchRendersAfterTheHandlerAndStopsAfterTheEnd) {
  struct Counter : SkinWindow {
    int renders = 0;
    void render() override { ++renders; }
  };
  Skin skin;
  Counter window;
  skin.add(&window);
  int runs = 0;
  skin.dispatch([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(window.renders, 1);
  // Dispatch swallows the throw and marks the skin as ending. It does not render after it, and the
  // next handler is not run, so both counts stay at 1.
  skin.dispatch([&] { throw ProgramEnd{}; });
  EXPECT_TRUE(skin.ending());
  skin.dispatch([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(window.renders, 1);
  // The skin holds a plain pointer to the window, which is destroyed before the skin, so it is
  // taken out first.
  skin.remove(&window);
}

TEST(QtPlatform, DoEventsRendersAndLetsQueuedEventsRun) {
  struct Counter : SkinWindow {
    int renders = 0;
    void render() override { ++renders; }
  };
  Skin skin;
  QtPlatform platform(skin);
  Counter window;
  skin.add(&window);
  bool ran = false;
  // Queued on the application, so it runs once events are handled and shows that the yield did so.
  QMetaObject::invokeMethod(
      qApp, [&] { ran = true; }, Qt::QueuedConnection);
  platform.DoEvents();
  EXPECT_TRUE(ran);
  EXPECT_EQ(window.renders, 1);
  skin.remove(&window);
}

TEST(QtPlatform, WhilePrintingEveryYieldHandlesTheEvents) {
  Skin skin;
  QtPlatform platform(skin);
  int ran = 0;
  const auto post = [&] {
    QMetaObject::invokeMethod(
        qApp, [&] { ++ran; }, Qt::QueuedConnection);
  };
  // This yield handles the events, so the one right after it comes too soon and leaves the posted
  // call waiting.
  platform.DoEvents();
  post();
  platform.DoEvents();
  EXPECT_EQ(ran, 0) << "a yield right after another waits for the next";
  platform.PrinterBegin(u"/nonexistent/unused.pdf", u"");
  for (int page = 1; page <= 3; ++page) {
    post();
    platform.DoEvents();
    // The call left over from before the job runs with the first page's, so page 1 ends at 2, page
    // 2 at 3 and page 3 at 4. A yield skipped during the job would leave the count behind.
    EXPECT_EQ(ran, page + 1) << "the waiting event and this page's";
  }
  platform.PrinterAbort();
}

TEST(QtPlatform, ClipboardHoldsTheTextWithOneLineFeedPerLine) {
  Skin skin;
  QtPlatform platform(skin);
  platform.ClearClipboard();
  EXPECT_FALSE(platform.ClipboardHasText());
  EXPECT_EQ(platform.ClipboardText(), u"");
  platform.SetClipboardText(u"> a\r\n> \r\n");
  EXPECT_TRUE(platform.ClipboardHasText());
  // Each CR LF reaches other programs as one LF, and the space after the last ">" is kept.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("> a\n> \n"));
  QGuiApplication::clipboard()->setText(QString::fromUtf8("他のプログラム\r\nから"));
  // Text another program put there with CR LF reads back with CR LF, the line ends the model uses.
  EXPECT_EQ(platform.ClipboardText(), u"他のプログラム\r\nから");
}

}  // namespace
}  // namespace bextu
