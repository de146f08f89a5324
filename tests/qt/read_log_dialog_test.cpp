#include "qt/read_log_dialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "app/startup.h"
#include "qt/picture_label.h"
#include "qt/qt_platform.h"
#include "qt/qt_text.h"
#include "qt/twips.h"
#include "qt_test_support.h"
#include "state/app_state.h"
#include "state/frm_read_log.h"
#include "support/fake_platform.h"

namespace bextu {
namespace {

class ReadLogDialogTest : public testing::Test {
 protected:
  // The state is given the platform and the form is given the state, so this order of members must
  // stay.
  FakePlatform platform;
  AppState s{platform};
  Skin skin;
  FrmReadLog form{s};
};

TEST_F(ReadLogDialogTest, MirrorsTheFormAndForwardsCancel) {
  EnsureLoaded(form);
  form.lblPageCount.Caption = u"40";
  ReadLogDialog dialog(form, skin);
  dialog.render();
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("bexTU:ﾍﾟｰｼﾞ処理"));
  EXPECT_EQ(dialog.size(), QSize(ToPixels(form.ScaleWidth), ToPixels(form.ScaleHeight)));
  EXPECT_EQ(dialog.pageCountLabel()->text(), "40");
  EXPECT_EQ(dialog.cancelButton()->text(), QString::fromUtf8("ｷｬﾝｾﾙ(&C)"));
  EXPECT_FALSE(dialog.hasami(0)->isHidden());
  EXPECT_TRUE(dialog.hasami(1)->isHidden());
  // Both images lie in one place and one of them is hidden, so a swap changes the picture without
  // moving it.
  EXPECT_EQ(dialog.hasami(0)->geometry(), dialog.hasami(1)->geometry());

  dialog.cancelButton()->click();
  EXPECT_EQ(s.pagingCancel, -1);
}

TEST_F(ReadLogDialogTest, TheTimerSwapsTheTwoImages) {
  EnsureLoaded(form);
  ReadLogDialog dialog(form, skin);
  dialog.render();
  // Waits on the form's flag, not on the widget: once the form has swapped its images, the widgets
  // must have followed without a render() from the test.
  ASSERT_TRUE(test::WaitFor([&] { return !form.ImgHasami1.Visible; }, 2000));
  EXPECT_TRUE(dialog.hasami(0)->isHidden());
  EXPECT_FALSE(dialog.hasami(1)->isHidden());
}

TEST_F(ReadLogDialogTest, TheCloseBoxCancelsButTheDialogStays) {
  EnsureLoaded(form);
  ReadLogDialog dialog(form, skin);
  form.Visible = true;
  dialog.render();
  dialog.show();
  dialog.close();
  EXPECT_EQ(s.pagingCancel, -1);
  EXPECT_TRUE(dialog.isVisible());
  // The dialog refuses close(), so hide() is what takes the window down.
  dialog.hide();
}

// Counts the moves and resizes of the widgets it watches.
class GeometryEvents : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) ++count;
    // The base filter returns false, so a counted event still reaches its widget.
    return QObject::eventFilter(watched, event);
  }
  int count = 0;
};

// The dialog renders at every yield of the paging: a render that changes nothing moves no
// widget, or every yield would repaint the whole dialog.
TEST_F(ReadLogDialogTest, ARenderThatChangesNothingMovesNoWidget) {
  EnsureLoaded(form);
  form.lblPageCount.Caption = u"120";
  ReadLogDialog dialog(form, skin);
  form.Visible = true;
  dialog.render();
  dialog.show();
  // Lets the moves and resizes of the first show pass before the filters are installed, or they
  // would be counted.
  QCoreApplication::processEvents();
  GeometryEvents events;
  for (QWidget* child : dialog.findChildren<QWidget*>()) child->installEventFilter(&events);

  dialog.render();
  EXPECT_EQ(events.count, 0);

  // One more digit needs a wider label: its size must follow the new size hint while its corner
  // stays where the form puts it.
  form.lblPageCount.Caption = u"1200";
  dialog.render();
  QLabel* count = dialog.pageCountLabel();
  EXPECT_EQ(count->text(), "1200");
  EXPECT_EQ(count->pos(), PixelRect(form.lblPageCount).topLeft());
  EXPECT_EQ(count->size(), count->sizeHint());
  dialog.hide();
}

// The real dialog shown through QtPlatform, with a log of `articles` articles waiting to be paged.
class ReadLogDialogRun : public testing::Test {
 protected:
  explicit ReadLogDialogRun(int articles = 60) {
    const std::string lines = "From a\r\nSubject: s\r\n\r\nbody\r\n";
    std::string log;
    for (int i = 0; i < articles; ++i) log += lines;
    test::WriteFile((dir.path() + "/big.log").toStdString(), log);
    SetDefaultSettings(s);
    s.tempDir = FromQString(dir.path() + "/");
    s.pendingDir = s.tempDir;
    s.pendingName = u"big.log";
    s.frmReadLog = std::make_unique<FrmReadLog>(s);
  }

  // Declared first and so removed last, after the state that points into the folder is gone.
  QTemporaryDir dir;
  Skin skin;
  QtPlatform platform{skin};
  AppState s{platform};
};

TEST_F(ReadLogDialogRun, ShowModalPagesThePendingLogWithTheRealDialog) {
  // Returns once the paging is over and the form has hidden itself, so the results can be read at
  // once.
  platform.ShowModal(*s.frmReadLog);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(s.pageCount, 60);
  EXPECT_EQ(s.frmReadLog->lblComment.Caption, u"[big.log]をﾍﾟｰｼﾞ処理中");
  EXPECT_FALSE(s.frmReadLog->Visible);
  // The form was built on the state that owns it, so it is dropped while that state is still
  // whole.
  s.frmReadLog.reset();
}

// Clicks the paging dialog's Cancel from the event loop once the dialog is up. The paging starts
// first, so the click waits for the paging's first yield.
class CancelOnShow : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Installed on the application, the filter sees the events of all its objects, so the cast
    // picks out the dialog.
    auto* dialog = dynamic_cast<ReadLogDialog*>(watched);
    if (dialog && event->type() == QEvent::Show) {
      QPushButton* cancel = dialog->cancelButton();
      // The button is the context of the queued call: the click runs when events are next
      // processed, not inside the Show event, and is dropped if the button is destroyed first.
      QMetaObject::invokeMethod(
          cancel, [cancel] { cancel->click(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }
};

TEST_F(ReadLogDialogRun, CancelReachesThePagingAtAYield) {
  CancelOnShow cancelOnShow;
  qApp->installEventFilter(&cancelOnShow);
  test::SeenBox seen;
  // Cancelling opens a message box that blocks until it is answered. The poll has to be running by
  // then, and it passes over the paging dialog while that is the active modal window.
  test::PressInNextMessageBox(QMessageBox::Ok, &seen);
  platform.ShowModal(*s.frmReadLog);
  qApp->removeEventFilter(&cancelOnShow);
  EXPECT_EQ(s.docState, DocState::None);
  EXPECT_EQ(s.pageCount, 0);
  EXPECT_EQ(seen.text, dir.path() + QString::fromUtf8("/big.logの読み込みを中止しました。"));
  EXPECT_FALSE(s.frmReadLog->Visible);
  s.frmReadLog.reset();
}

// Counts the showings of the paging dialog.
class PagingDialogShowings : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && dynamic_cast<ReadLogDialog*>(watched)) ++count;
    return QObject::eventFilter(watched, event);
  }
  int count = 0;
};

// Nine pages page without a yield: the paging dialog is never shown, and the log is paged all
// the same. Sixty pages yield, and the dialog shows at the first yield.
class ShortPagingRun : public ReadLogDialogRun {
 protected:
  ShortPagingRun() : ReadLogDialogRun(9) {}
};

TEST_F(ShortPagingRun, APagingWithoutAYieldShowsNoDialog) {
  PagingDialogShowings showings;
  qApp->installEventFilter(&showings);
  platform.ShowModal(*s.frmReadLog);
  qApp->removeEventFilter(&showings);
  EXPECT_EQ(showings.count, 0);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(s.pageCount, 9);
  EXPECT_EQ(s.frmArticle.Article.Text().substr(0, 8), u"From a\r\n");
  s.frmReadLog.reset();
}

TEST_F(ReadLogDialogRun, APagingThatYieldsShowsTheDialog) {
  PagingDialogShowings showings;
  qApp->installEventFilter(&showings);
  platform.ShowModal(*s.frmReadLog);
  qApp->removeEventFilter(&showings);
  EXPECT_EQ(showings.count, 1);
  EXPECT_EQ(s.pageCount, 60);
  s.frmReadLog.reset();
}

}  // namespace
}  // namespace bextu
