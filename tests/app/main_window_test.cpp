#include <gtest/gtest.h>

#include "app/startup.h"
#include "state/app_state.h"
#include "support/fake_platform.h"

namespace bextu {
namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() { SetDefaultSettings(s); }

  FakePlatform fake;  // 120 twips per character, 270 twips per line
  AppState s{fake};
  FrmArticle& w = s.frmArticle;
};

struct LayoutCase {
  int32_t width, height;
  int32_t textHeight;  // also the strip's top
};

TEST_F(MainWindowTest, ResizePutsTheStripUnderTheTextAndTheLabelsBesideTheButtons) {
  const LayoutCase cases[] = {
      {7665, 6330, 5850}, {12000, 9000, 8520}, {4000, 481, 1},
      {4000, 480, 0},     {4000, 300, 0},      {0, 0, 0},
  };
  for (const LayoutCase& c : cases) {
    w.ScaleWidth = c.width;
    w.ScaleHeight = c.height;
    w.Form_Resize();
    const int32_t strip = c.textHeight;
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    for (const TextBox* box : {&w.Article, &w.txtTitle}) {
      EXPECT_EQ(box->Left, 0);
      EXPECT_EQ(box->Top, 0);
      EXPECT_EQ(box->Width, c.width);
      EXPECT_EQ(box->Height, c.textHeight);
    }
    EXPECT_EQ(w.imgBackArrow.Left, 0);
    EXPECT_EQ(w.imgBackArrow.Top, strip);
    EXPECT_EQ(w.imgBackArrow.Width, 3840);
    EXPECT_EQ(w.imgBackArrow.Height, 480);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(w.Arrow[i].Left, 480 * i);
      EXPECT_EQ(w.Arrow[i].Top, strip);
    }
    // " Page No." is 9 characters: 1080 twips; one line is 270, so the label sits 210 lower.
    EXPECT_EQ(w.Information.Left, 3840);
    EXPECT_EQ(w.Information.Top, strip + 210);
    EXPECT_EQ(w.Information.Width, 1080);
    // "0000/0000" is measured, not the shown text.
    EXPECT_EQ(w.lblPageInfo.Left, 4920);
    EXPECT_EQ(w.lblPageInfo.Top, strip + 210);
    EXPECT_EQ(w.lblPageInfo.Width, 1080);
    EXPECT_EQ(w.lblPageInfo.Height, 480);
    EXPECT_EQ(w.imgClip.Left, 6000);
    EXPECT_EQ(w.imgClip.Top, strip);
    EXPECT_EQ(w.ImgCheck.Left, 6480);
    EXPECT_EQ(w.ImgCheck.Top, strip);
  }
}

TEST_F(MainWindowTest, ResizeMeasuresInTheWindowsFont) {
  fake.charWidth = 100;
  fake.lineHeight = 300;
  w.ScaleWidth = 9000;
  w.ScaleHeight = 3000;
  w.Form_Resize();
  EXPECT_EQ(w.Information.Top, 2520 + 480 - 300);
  EXPECT_EQ(w.Information.Width, 900);
  EXPECT_EQ(w.lblPageInfo.Left, 3840 + 900);
  EXPECT_EQ(w.imgClip.Left, 3840 + 900 + 900);
}

struct FontCase {
  const char16_t* name;
  float size;
};

// Whatever font the boxes had before (a changed setting takes effect at the next activation),
// small sizes and large ones alike end up on both boxes with the log font's name.
TEST_F(MainWindowTest, ActivateAppliesTheLogFontToBothTextBoxes) {
  const FontCase cases[] = {{u"ＭＳ ゴシック", 8.0f}, {u"Terminal", 13.5f},
                            {u"Courier", 6.0f},       {u"Courier", 8.5f},
                            {u"Terminal", 72.0f},     {u"ＭＳ ゴシック", 1.0f}};
  for (const FontCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size);
    s.settings.logFontName = c.name;
    s.settings.logFontSize = c.size;
    w.Form_Activate();
    for (const TextBox* box : {&w.Article, &w.txtTitle}) {
      EXPECT_EQ(box->font.name, c.name);
      EXPECT_EQ(box->font.size, c.size);
    }
  }
}

}  // namespace
}  // namespace bextu
