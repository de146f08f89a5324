/*
 * Follows the splash window through its whole life. Loading the form makes the window appear, its
 * activation starts a one-second timer, and the timer's tick brings the program up and unloads the
 * form, which ends in the window being deleted.
 */
#include "qt/title_window.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTemporaryDir>

#include "app/frm_title.h"
#include "qt/qt_text.h"
#include "qt/twips.h"
#include "qt_test_support.h"
#include "state/app_state.h"
#include "support/fake_platform.h"

namespace bextu {
namespace {

TEST(TitleWindow, ShowsTheSplashFormThenLeavesWhenItIsUnloaded) {
  QTemporaryDir dir;
  FakePlatform platform;
  platform.programFolder = FromQString(dir.path());
  AppState s{platform};
  Skin skin;
  // The QPointer turns null when the window is deleted, and that is how the test sees its end; the
  // test itself never deletes it.
  QPointer<TitleWindow> window = new TitleWindow(s, skin);
  // Once dispatch returns the window must already be visible, without a turn of the event loop.
  skin.dispatch([&] {
    s.frmTitle = std::make_unique<FrmTitle>(s);
    EnsureLoaded(*s.frmTitle);
  });
  const FrmTitle& form = *s.frmTitle;
  ASSERT_TRUE(window->isVisible());
  EXPECT_EQ(window->geometry(), QRect(ToPixels(form.Left), ToPixels(form.Top), ToPixels(form.Width),
                                      ToPixels(form.Height)));
  EXPECT_EQ(window->versionLabel()->text(), "bexTU Version 2.03");
  EXPECT_EQ(window->versionLabel()->geometry(), PixelRect(form.lblVersion));
  EXPECT_EQ(window->copyrightLabel()->text(), ToQString(form.lblCopyright.Caption));
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);

  // Activate, raised once the window is up, starts the timer.
  ASSERT_TRUE(test::WaitFor([&] { return window->showTimer()->isActive(); }));
  EXPECT_EQ(window->showTimer()->interval(), 1000);

  // The timer brings the program up, shows the main window and unloads the splash form.
  ASSERT_TRUE(test::WaitFor([&] { return window.isNull(); }, 5000));
  EXPECT_FALSE(s.iniPath.empty());
  EXPECT_TRUE(s.frmArticle.Visible);
  // Unloading hides the form but leaves the object in the state, so it can still be read here.
  EXPECT_FALSE(s.frmTitle->Visible);
}

}  // namespace
}  // namespace bextu
